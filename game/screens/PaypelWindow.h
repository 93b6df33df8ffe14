// PaypelWindow: the cash wallet: the balance in the player's currency and the withdrawal to a
// payment account. A Popup window with lucency Translucence, named "PaypelWindow". Its parts are
// bound by node name once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class InputField;
class Text;
class Toggle;
class UiImage;
}  // namespace ph

class PaypelWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "PaypelWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Translucence; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Node* gaWallet = nullptr;
    ph::Node* canWithDraw = nullptr;
    ph::Node* cannotWithDraw = nullptr;
    ph::Text* txtNextCash = nullptr;
    ph::Node* gaYen = nullptr;
    ph::Node* gaYenPart = nullptr;
    ph::Text* txtYen = nullptr;
    ph::Node* gaWon = nullptr;
    ph::Node* gaWonPart = nullptr;
    ph::Text* txtWon = nullptr;
    ph::Node* gaDollar = nullptr;
    ph::Node* gaDollarPart = nullptr;
    ph::Text* txtDollar = nullptr;
    ph::Node* gaRouble = nullptr;
    ph::Node* gaRoublePart = nullptr;
    ph::Text* txtRouble = nullptr;
    ph::Node* gaCashAndStrengt = nullptr;
    ph::Node* gaChoice = nullptr;
    ph::Toggle* toggleKakao = nullptr;
    ph::Toggle* toggleNaver = nullptr;
    ph::Button* btnCloseChoice = nullptr;
    ph::Node* gaPaypal = nullptr;
    ph::InputField* accountInput1 = nullptr;
    ph::InputField* emailInput1 = nullptr;
    ph::Button* btnOk1 = nullptr;
    ph::InputField* accountInput2 = nullptr;
    ph::InputField* emailInput2 = nullptr;
    ph::InputField* nameInput = nullptr;
    ph::Button* btnOk2 = nullptr;
    ph::UiImage* koreanIcon = nullptr;
    ph::Text* txtKoreanEmail = nullptr;
    ph::UiImage* spKakao = nullptr;
    ph::UiImage* spNaver = nullptr;
    ph::Node* gaRedeemSuccess = nullptr;
    ph::Button* btnCloseWallet = nullptr;
    ph::Button* btnGetIt = nullptr;
    ph::Button* btnCloseRedeem = nullptr;
    ph::Button* btnWithDraw = nullptr;
};
