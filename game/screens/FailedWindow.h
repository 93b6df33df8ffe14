// FailedWindow: the popup after a lost level: restart it or go home.
// A Popup window with lucency Impenetrable, named "FailedWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
}  // namespace ph

class FailedWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "FailedWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Button* btnRestart = nullptr;
    ph::Button* btnHome = nullptr;
    ph::Text* txtLevel = nullptr;
};
