// SettingWindow: the music, sound and vibration switches.
// A Popup window with lucency Impenetrable, named "SettingWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Toggle;
}  // namespace ph

class SettingWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "SettingWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts and wires the close button.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The close advert moment, then the window closes.
    void OnClickClose();

    // --- authored parts ---
    ph::Button* btnClose = nullptr;
    ph::Toggle* toggleMusic = nullptr;
    ph::Toggle* toggleSound = nullptr;
    ph::Toggle* toggleVibration = nullptr;

protected:
    // The first show: the toggles wired and set from the settings, only this once.
    void Start() override;
};
