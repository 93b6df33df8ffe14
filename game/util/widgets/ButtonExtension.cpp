/*
 * Wires button presses to a handler followed by shared sound and vibration hooks, which
 * InstallClickHooks fills at boot.
 */
#include "game/util/widgets/ButtonExtension.h"

#include <utility>

#include "engine/ui/Button.h"
#include "game/audio/SoundController.h"
#include "game/data/PlayerData.h"
#include "game/util/Dbg.h"

ph::UiEvent<>::Id ButtonExtension::AddListener(ph::Button* btn, std::function<void()> onClick) {
    if (!btn) {
        Dbg::LogError("ButtonExtension.AddListener: no button");
        return 0;
    }
    // The hooks are copied into the listener, so replacing them later does not change buttons
    // already wired.
    return btn->onClick.AddListener([onClick = std::move(onClick), sound = onClickSoundAction,
                                     vibrate = onClickVibratorAction] {
        if (onClick) onClick();
        if (sound) sound();
        if (vibrate) vibrate();
    });
}

void ButtonExtension::InstallClickHooks(HostVibrate vibrate) {
    onClickSoundAction = [] { PlayClickSound(); };
    if (!vibrate) {
        onClickVibratorAction = {};
        return;
    }
    onClickVibratorAction = [vibrate = std::move(vibrate)] {
        // The length is read at each click, so a changed setting applies without installing the
        // hooks again.
        vibrate(0, PlayerData::ClickVibrator().Value(), -1);
    };
}

void ButtonExtension::PlayClickSound() {
    SoundController::Instance()->PlaySound(SoundType::Click, false, 1);
}
