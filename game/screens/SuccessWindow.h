// SuccessWindow: the popup after a cleared level: its stars, the cash reward when there is one, and
// the video that triples the stars. A Popup window with lucency Impenetrable, named
// "SuccessWindow". Its parts are bound by node name once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
}  // namespace ph

class SuccessWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "SuccessWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Button* btnClaim = nullptr;
    ph::Button* btnNext = nullptr;
    ph::Text* txtLevel = nullptr;
    ph::Text* txtStarCount = nullptr;
    ph::Text* txtStarCount1 = nullptr;
    ph::Text* txtCashCount = nullptr;
    ph::Node* gaStar = nullptr;
    ph::Node* gaStarAndCash = nullptr;
    ph::Node* cashEffect = nullptr;
};
