// PauseWindow: the pause popup: continue, go home, and the music, sound and vibration switches.
// A Popup window with lucency Impenetrable, named "PauseWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Toggle;
}  // namespace ph

class PauseWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "PauseWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts and wires the buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // Close and continue: the game resumes (the paused freeze sound stays paused).
    void OnClickContinue();
    // Home without stars.
    void OnClickHome();

    // --- authored parts ---
    ph::Button* btnClose = nullptr;
    ph::Button* btnContinue = nullptr;
    ph::Button* btnHome = nullptr;
    ph::Toggle* toggleMusic = nullptr;
    ph::Toggle* toggleSound = nullptr;
    ph::Toggle* toggleVibration = nullptr;

protected:
    // The first show: the toggles wired and set from the settings, only this once.
    void Start() override;
};
