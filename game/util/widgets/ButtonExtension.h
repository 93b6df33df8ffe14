// ButtonExtension: the one way the game wires its buttons. Every listener
// added here runs the button's own handler first, then the class-wide click
// sound and click vibration hooks, so every button of every window sounds
// and vibrates the same way.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/UiEvent.h"

namespace ph {
class Button;
}

class ButtonExtension {
public:
    // The click hooks; empty until the boot sets them (InstallClickHooks).
    static inline std::function<void()> onClickSoundAction;
    static inline std::function<void()> onClickVibratorAction;

    // Adds one listener to `btn`'s press event: `onClick`, then the sound
    // hook, then the vibration hook, each skipped when empty. The hooks are
    // read now, so a button wired before the boot sets them gets neither.
    // Returns the listener's handle for RemoveListener; a null button is
    // logged and gets nothing (handle 0).
    static ph::UiEvent<>::Id AddListener(ph::Button* btn, std::function<void()> onClick);

    // The host's vibration call as the game uses it: delay and duration in
    // milliseconds and the repeat index (-1: no repeat). The host does
    // nothing while the player has vibration switched off.
    using HostVibrate =
        std::function<void(std::int64_t delayMs, std::int64_t durationMs, int repeat)>;
    // What the boot installs: the sound hook plays the click (PlayClickSound)
    // and the vibration hook calls `vibrate` with no delay, the player's
    // click-vibration length (PlayerData::ClickVibrator) and no repeat. The
    // host bridge hands in its vibration call here; an empty one leaves the
    // vibration hook empty.
    static void InstallClickHooks(HostVibrate vibrate);
    // Plays SoundType::Click, no loop, pitch 1, on the sound controller.
    static void PlayClickSound();
};
