// SuccessWindow: the popup after a cleared level: its stars, the cash reward when there is one, and
// the video that triples the stars. A Popup window with lucency Impenetrable, named
// "SuccessWindow". Its parts are bound by node name once, at registration.
#pragma once

#include <cstdint>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
}  // namespace ph

class LocalizationText;

class SuccessWindow : public UIBaseWindow {
public:
    // The stars of a pass that the video multiplies by.
    static constexpr std::int32_t VideoStarMultiplier = 3;
    // The rating window opens when this window closes with CurLevel at this
    // level (so after level 8 has been passed).
    static constexpr std::int32_t RateUsLevel = 9;

    static constexpr const char* Name = "SuccessWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts and wires the two buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The parameter is the level's star count (an integer).
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    using UIBaseWindow::Hide;
    // The base hide, then home with the stars, then the rating window after level 8.
    void Hide() override;

    // The video that triples the stars; a tip when no video is ready.
    void OnClickClaim();
    // The stars as they are.
    void OnClickNext();

    // The level's stars, from the show parameter.
    std::int32_t starCount = 0;

    // --- authored parts ---
    ph::Button* btnClaim = nullptr;
    ph::Button* btnNext = nullptr;
    LocalizationText* txtLevel = nullptr;
    ph::Text* txtStarCount = nullptr;
    ph::Text* txtStarCount1 = nullptr;
    ph::Text* txtCashCount = nullptr;
    ph::Node* gaStar = nullptr;
    ph::Node* gaStarAndCash = nullptr;
    ph::Node* cashEffect = nullptr;
};
