/*
 * Leads the player from the wallet page to a withdrawal request and its success page. Show resets
 * the pages to the wallet, and RefreshDisplay fills in the balance and the next-cash hint from
 * UserInfo. WithDraw then opens the entry page directly, or for Korean the choice page first,
 * where Choose records the account kind. Confirm1 and Confirm2 check their own input fields and
 * send them with accountCom through NetManager, whose success callback turns to the last page. The
 * pages are nodes of one window, so each step switches off the ones it leaves.
 */
#include "game/screens/PaypelWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationText.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/ui/UITipsManager.h"
#include "game/util/CompositeFormat.h"
#include "game/util/Extensions.h"
#include "game/util/StringExtensions.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {
// Shown for an empty required field, which in Confirm2 includes the name.
constexpr const char* EmptyTip = "账户或邮箱不能为空";
constexpr const char* BadEmailTip = "邮箱格式错误";

bool IsKorean() {
    return LanguageData::CurLanguage() == Language::Korean;
}
}  // namespace

void PaypelWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    gaWallet = FindPart("gaWallet");
    canWithDraw = FindPart("canWithDraw");
    cannotWithDraw = FindPart("cannotWithDraw");
    txtNextCash = FindPart<LocalizationText>("txtNextCash");
    gaYen = FindPart("gaYen");
    gaYenPart = FindPart("gaYenPart");
    txtYen = FindPart<ph::Text>("txtYen");
    gaWon = FindPart("gaWon");
    gaWonPart = FindPart("gaWonPart");
    txtWon = FindPart<ph::Text>("txtWon");
    gaDollar = FindPart("gaDollar");
    gaDollarPart = FindPart("gaDollarPart");
    txtDollar = FindPart<ph::Text>("txtDollar");
    gaRouble = FindPart("gaRouble");
    gaRoublePart = FindPart("gaRoublePart");
    txtRouble = FindPart<ph::Text>("txtRouble");
    gaCashAndStrengt = FindPart("gaCashAndStrengt");
    gaChoice = FindPart("gaChoice");
    toggleKakao = FindPart<ph::Toggle>("toggleKakao");
    toggleNaver = FindPart<ph::Toggle>("toggleNaver");
    btnCloseChoice = FindPart<ph::Button>("btnCloseChoice");
    gaPaypal = FindPart("gaPaypal");
    accountInput1 = FindPart<ph::InputField>("accountInput1");
    emailInput1 = FindPart<ph::InputField>("emailInput1");
    btnOk1 = FindPart<ph::Button>("btnOk1");
    accountInput2 = FindPart<ph::InputField>("accountInput2");
    emailInput2 = FindPart<ph::InputField>("emailInput2");
    nameInput = FindPart<ph::InputField>("nameInput");
    btnOk2 = FindPart<ph::Button>("btnOk2");
    koreanIcon = FindPart<ph::UiImage>("koreanIcon");
    txtKoreanEmail = FindPart<ph::Text>("txtKoreanEmail");
    spKakao = FindPart<ph::UiImage>("spKakao");
    spNaver = FindPart<ph::UiImage>("spNaver");
    gaRedeemSuccess = FindPart("gaRedeemSuccess");
    btnCloseWallet = FindPart<ph::Button>("btnCloseWallet");
    btnGetIt = FindPart<ph::Button>("btnGetIt");
    btnCloseRedeem = FindPart<ph::Button>("btnCloseRedeem");
    btnWithDraw = FindPart<ph::Button>("btnWithDraw");
}

// Lets callers pass a part that was not bound: a null node is skipped.
void PaypelWindow::SetActive(ph::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void PaypelWindow::Start() {
    auto close = [this] { Hide(); };
    if (btnCloseWallet) ButtonExtension::AddListener(btnCloseWallet, close);
    if (btnGetIt) ButtonExtension::AddListener(btnGetIt, close);
    if (btnCloseRedeem) ButtonExtension::AddListener(btnCloseRedeem, close);
    if (btnWithDraw) ButtonExtension::AddListener(btnWithDraw, [this] { WithDraw(); });
    if (btnOk1) ButtonExtension::AddListener(btnOk1, [this] { Confirm1(); });
    if (btnOk2) ButtonExtension::AddListener(btnOk2, [this] { Confirm2(); });
    if (btnCloseChoice) ButtonExtension::AddListener(btnCloseChoice, [this] { CloseChoice(); });
    // Only the change to on counts, because Choose itself switches both toggles off again.
    if (toggleNaver)
        toggleNaver->onValueChanged.AddListener([this](bool on) {
            if (on) Choose("naver");
        });
    if (toggleKakao)
        toggleKakao->onValueChanged.AddListener([this](bool on) {
            if (on) Choose("kakao");
        });
}

void PaypelWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                        const std::string& showTrigger) {
    // Only the presence of a parameter matters here: it decides whether the cash and strength bar
    // shows. Its content goes to the base class.
    const bool withBar = parameter.has_value();
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    SetActive(gaCashAndStrengt, withBar);
    // Every show starts at the wallet, whichever page was open when the window last closed.
    SetActive(gaWallet, true);
    SetActive(gaPaypal, false);
    SetActive(gaRedeemSuccess, false);
    SetActive(gaChoice, false);
}

// Gives "1" when the reward record is for the current level and its type is 2. Otherwise it counts
// the levels up to Next with both ends included: at level 10 with Next 12 the result is 12 - 10 +
// 1 = 3. The widening to 64 bits keeps the subtraction from overflowing.
std::string PaypelWindow::NextCashText() {
    const PassRewardInfo& reward = UserInfo::passRewardInfo;
    if (reward.This == UserInfo::CurLevel && reward.Type == 2) return "1";
    return std::to_string(static_cast<std::int64_t>(reward.Next) - UserInfo::CurLevel + 1);
}

// Takes the balance in cents and formats it for one language. For 2000 the number reads 2000 in
// Japanese, 20000 in Korean and 1500 in Russian; other languages leave the formatting to
// ToCashString.
std::string PaypelWindow::CashText(std::int32_t usd, int language) {
    switch (static_cast<Language>(language)) {
        case Language::Japanese:
            return CompositeFormat::Format("{0}<size=80>円</size>", usd);
        case Language::Korean: {
            // Widened before the multiplication, since a balance above 214748364 times 10 would
            // not fit in 32 bits. Zero and negative balances pass through unscaled.
            const std::int64_t won = usd > 0 ? static_cast<std::int64_t>(usd) * 10 : usd;
            return CompositeFormat::Format("{0}<size=80>원</size>", won);
        }
        case Language::Russian: {
            // The cast drops the fraction: 2001 gives 1500.75 and shows as 1500. A float holds
            // whole numbers exactly only up to 16777216, so larger balances may be slightly
            // rounded.
            const auto roubles = static_cast<std::int64_t>(static_cast<float>(usd) * 0.75F);
            return CompositeFormat::Format("<size=120>₽</size>{0}", roubles);
        }
        default:
            return Extensions::ToCashString(usd, false);
    }
}

void PaypelWindow::RefreshDisplay() {
    const std::int32_t usd = UserInfo::Usd;
    // The two tests are opposites, so one of the nodes shows at a time: 1999 cents is still short,
    // 2000 is enough.
    SetActive(cannotWithDraw, usd < WithdrawThreshold);
    SetActive(canWithDraw, usd >= WithdrawThreshold);
    if (txtNextCash) txtNextCash->SetInsertText(NextCashText());

    // All currency groups go off first, so a change of language leaves no earlier currency on
    // screen.
    for (ph::Node* group :
         {gaYenPart, gaYen, gaWonPart, gaWon, gaDollarPart, gaDollar, gaRouble, gaRoublePart})
        SetActive(group, false);
    const Language language = LanguageData::CurLanguage();
    const std::string text = CashText(usd, static_cast<int>(language));
    // These cases must match those in CashText. A language given its own format there but no case
    // here would have its text put into the dollar group.
    switch (language) {
        case Language::Japanese:
            SetActive(gaYenPart, true);
            SetActive(gaYen, true);
            if (txtYen) txtYen->SetText(text);
            break;
        case Language::Korean:
            SetActive(gaWonPart, true);
            SetActive(gaWon, true);
            if (txtWon) txtWon->SetText(text);
            break;
        case Language::Russian:
            SetActive(gaRoublePart, true);
            SetActive(gaRouble, true);
            if (txtRouble) txtRouble->SetText(text);
            break;
        default:
            SetActive(gaDollarPart, true);
            SetActive(gaDollar, true);
            if (txtDollar) txtDollar->SetText(text);
            break;
    }
}

void PaypelWindow::WithDraw() {
    if (IsKorean()) {
        SetActive(gaWallet, false);
        SetActive(gaChoice, true);
        return;
    }
    // Clears a kind chosen earlier under Korean, so that it is not sent with this request.
    accountCom = "";
    OpenPaypal();
}

void PaypelWindow::Choose(const std::string& kind) {
    // Must be set before OpenPaypal, which picks the icon and prompt by it.
    accountCom = kind;
    OpenPaypal();
    // Switching off does nothing (only a switch on chooses).
    if (toggleKakao) toggleKakao->SetIsOn(false);
    if (toggleNaver) toggleNaver->SetIsOn(false);
}

void PaypelWindow::CloseChoice() {
    SetActive(gaWallet, true);
    SetActive(gaChoice, false);
}

// Shows the entry page. For Korean it also fits the page to the chosen kind; with any kind other
// than the two known ones, the icon and prompt stay as they were.
void PaypelWindow::OpenPaypal() {
    SetActive(gaWallet, false);
    SetActive(gaChoice, false);
    SetActive(gaPaypal, true);
    if (!IsKorean()) return;
    ph::UiImage* icon = nullptr;
    const char* prompt = nullptr;
    if (accountCom == "kakao") {
        icon = spKakao;
        prompt = "Kakao 계정을 입력하세요";
    } else if (accountCom == "naver") {
        icon = spNaver;
        prompt = "Naver 계정을 입력하세요";
    }
    if (!prompt) return;
    // spKakao and spNaver serve as sources here: only their sprite is copied onto the page's icon.
    if (koreanIcon && icon) koreanIcon->SetSprite(icon->GetSprite());
    if (txtKoreanEmail) txtKoreanEmail->SetText(prompt);
}

// Reads the first form, checks it and sends it with an empty name. An input field that was not
// bound reads as empty, so it ends at the tip and nothing is sent.
void PaypelWindow::Confirm1() {
    const std::string account = accountInput1 ? accountInput1->GetText() : "";
    const std::string email = emailInput1 ? emailInput1->GetText() : "";
    if (account.empty() || email.empty()) {
        UITipsManager::Instance()->Show(EmptyTip);
        return;
    }
    if (!StringExtensions::IsEmail(email)) {
        UITipsManager::Instance()->Show(BadEmailTip);
        return;
    }
    // The second callback runs Confirm1 again, so the fields are read and checked afresh and not
    // resent from saved values. Both callbacks hold a bare pointer to this window, which must
    // still exist when they run.
    NetManager::Instance()->WithDraw([this] { Success(); }, [this] { Confirm1(); }, account, email,
                                     "", accountCom);
}

// The second form works like Confirm1 with its own fields, and also requires a name, which goes
// along with the request.
void PaypelWindow::Confirm2() {
    const std::string account = accountInput2 ? accountInput2->GetText() : "";
    const std::string email = emailInput2 ? emailInput2->GetText() : "";
    const std::string name = nameInput ? nameInput->GetText() : "";
    if (account.empty() || email.empty() || name.empty()) {
        UITipsManager::Instance()->Show(EmptyTip);
        return;
    }
    if (!StringExtensions::IsEmail(email)) {
        UITipsManager::Instance()->Show(BadEmailTip);
        return;
    }
    NetManager::Instance()->WithDraw([this] { Success(); }, [this] { Confirm2(); }, account, email,
                                     name, accountCom);
}

void PaypelWindow::Success() {
    SetActive(gaWallet, false);
    SetActive(gaPaypal, false);
    SetActive(gaRedeemSuccess, true);
}

// The pages are switched off only after the base class has finished hiding; Show turns the wallet
// back on.
void PaypelWindow::HideComplete() {
    UIBaseWindow::HideComplete();
    SetActive(gaWallet, false);
    SetActive(gaPaypal, false);
    SetActive(gaRedeemSuccess, false);
}
