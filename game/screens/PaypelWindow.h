// PaypelWindow: the cash wallet: the balance in the player's currency and the withdrawal to a
// payment account. A Popup window with lucency Translucence, named "PaypelWindow". Its parts are
// bound by node name once, at registration.
//
// Pages: the wallet (balance in the language's currency, levels to the next
// cash reward, the withdraw button once the balance reaches 2000 cents);
// for Korean the account-kind choice (Kakao or Naver); the account entry
// page; the success page. Confirming sends NetManager::WithDraw.
#pragma once

#include <string>

#include "game/ui/UIBaseWindow.h"

class LocalizationText;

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
    using UIBaseWindow::Hide;
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    void RefreshDisplay() override;
    void HideComplete() override;

    // The balance a withdrawal needs, in cents.
    static constexpr int WithdrawThreshold = 2000;

    // The chosen Korean account kind: "kakao", "naver", or "" elsewhere.
    std::string accountCom;

    // The steps the buttons run.
    void WithDraw();
    void Choose(const std::string& kind);
    void CloseChoice();
    void OpenPaypal();
    void Confirm1();
    void Confirm2();
    void Success();

    // The balance as the wallet shows it for `language`; the groups it uses
    // are named by the caller. Japanese and Korean and Russian read a whole
    // count into their format; every other language dollars and cents.
    static std::string CashText(std::int32_t usd, int language);
    // The value of the next-cash hint.
    static std::string NextCashText();

    // --- authored parts ---
    ph::Node* gaWallet = nullptr;
    ph::Node* canWithDraw = nullptr;
    ph::Node* cannotWithDraw = nullptr;
    LocalizationText* txtNextCash = nullptr;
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

protected:
    void Start() override;

private:
    static void SetActive(ph::Node* node, bool active);
};
