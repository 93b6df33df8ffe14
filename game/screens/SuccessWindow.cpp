/*
 * Shows the result of a passed level and pays out its stars. Show keeps the star count and picks
 * one of two layouts, stars alone or stars with cash, from the reward data in ScreenServices. Both
 * buttons then add to the saved stars, the claim button after a video and with the multiplier, and
 * end in Hide. Hide is the common exit: it closes the window, sends the game to idle and may open
 * the rating window, so a new way of closing should go through it too.
 */
#include "game/screens/SuccessWindow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/host/AdController.h"
#include "game/host/VideoReason.h"
#include "game/localisation/LocalizationText.h"
#include "game/screens/ScreenServices.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {

// The reward type of a cash reward.
constexpr std::int32_t CashRewardType = 2;

// Accepts a null node, so a prefab without one of the optional parts still shows.
void SetActive(ph::Node* node, bool on) {
    if (node) node->SetActive(on);
}

}  // namespace

void SuccessWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClaim = FindPart<ph::Button>("btnClaim");
    btnNext = FindPart<ph::Button>("btnNext");
    txtLevel = FindPart<LocalizationText>("txtLevel");
    txtStarCount = FindPart<ph::Text>("txtStarCount");
    txtStarCount1 = FindPart<ph::Text>("txtStarCount1");
    txtCashCount = FindPart<ph::Text>("txtCashCount");
    gaStar = FindPart("gaStar");
    gaStarAndCash = FindPart("gaStarAndCash");
    cashEffect = FindPart("cashEffect");
    if (btnClaim) ButtonExtension::AddListener(btnClaim, [this] { OnClickClaim(); });
    if (btnNext) ButtonExtension::AddListener(btnNext, [this] { OnClickNext(); });
}

void SuccessWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                         const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    // Without a parameter or content the count is 0, so a count from an earlier show is not paid
    // out again.
    starCount = windowShowParameter && windowShowParameter->HasContent()
                    ? windowShowParameter->IntValue()
                    : 0;
    // The controller has already raised the level: this is the one just passed.
    if (txtLevel) txtLevel->SetSuffix(" " + std::to_string(PlayerData::CurLevel().Value() - 1));

    const ScreenServices& services = ScreenServices::Current();
    const PassRewardInfo reward = services.PassReward();
    // All three conditions must hold: N1() is 0, the reward's This equals the server level, and
    // its type is the cash type. Otherwise the stars-only layout is used, whatever amount the
    // reward carries.
    const bool earnsCash = services.N1() == 0 && reward.This == services.ServerLevel() &&
                           reward.Type == CashRewardType;
    if (earnsCash) {
        // IsGuidedCash works as a latch: the first cash reward sets it and raises IsGuidingCash,
        // and later ones leave both flags untouched while it stays true.
        if (!PlayerData::IsGuidedCash().Value()) {
            PlayerData::IsGuidedCash().SetValue(true);
            PlayerData::IsGuidingCash().SetValue(true);
        }
        // Both branches set all three nodes, because the window can be shown again and would
        // otherwise keep the layout of the previous level.
        SetActive(cashEffect, true);
        SetActive(gaStarAndCash, true);
        SetActive(gaStar, false);
        // The cash layout has its own star text, txtStarCount1; txtStarCount belongs to the
        // stars-only layout.
        if (txtStarCount1) txtStarCount1->SetText(std::to_string(starCount));
        if (txtCashCount) txtCashCount->SetText(std::to_string(reward.Amount));
    } else {
        SetActive(cashEffect, false);
        SetActive(gaStarAndCash, false);
        SetActive(gaStar, true);
        if (txtStarCount) txtStarCount->SetText(std::to_string(starCount));
    }
}

void SuccessWindow::OnClickClaim() {
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance()->Show("没有视频广告的提示");
        return;
    }
    AdController::ShowRewardedAd(
        [this] {
            IntData& stars = PlayerData::CurStarCount();
            // The multiplied count replaces the plain one and is not added on top: 5 stars with a
            // multiplier of 3 add 15 in total. The stars are saved before Hide, which moves the
            // game on.
            stars.SetValue(stars.Value() + VideoStarMultiplier * starCount);
            Hide();
        },
        VideoReason::multiStar);
}

void SuccessWindow::OnClickNext() {
    IntData& stars = PlayerData::CurStarCount();
    stars.SetValue(stars.Value() + starCount);
    Hide();
}

void SuccessWindow::Hide() {
    UIBaseWindow::Hide();
    GameController::Instance()->GameIdle(starCount);
    // CurLevel was already raised when the level was passed, so a value of 9 here means level 8 is
    // the one just finished.
    if (PlayerData::CurLevel().Value() == RateUsLevel)
        UIManager::Instance()->ShowWindow("RateUsWindow");
}
