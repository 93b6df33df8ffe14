/*
 * Runs the choice between a rewarded video, a payment in coins and giving up. Both ways to
 * continue hide the window first and then call the subclass's Continue, while closing ends in
 * GameFailed. If no video is ready or the coins fall short, a tip appears and the window stays
 * open.
 */
#include "game/screens/ContinueOfferWindow.h"

#include "engine/ui/Button.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/host/AdController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/widgets/ButtonExtension.h"

void ContinueOfferWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnWatchVideo = FindPart<ph::Button>("btnWatchVideo");
    btnCostCoin = FindPart<ph::Button>("btnCostCoin");
    btnClose = FindPart<ph::Button>("btnClose");
    if (btnWatchVideo) ButtonExtension::AddListener(btnWatchVideo, [this] { OnClickWatchVideo(); });
    if (btnCostCoin) ButtonExtension::AddListener(btnCostCoin, [this] { OnClickCostCoin(); });
    if (btnClose) ButtonExtension::AddListener(btnClose, [this] { OnClickClose(); });
}

void ContinueOfferWindow::OnClickWatchVideo() {
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance()->Show("没有视频广告的提示");
        return;
    }
    // The callback captures this window, so the window must still exist when it runs.
    AdController::ShowRewardedAd(
        [this] {
            Hide();
            Continue();
        },
        VideoReasonName());
}

void ContinueOfferWindow::OnClickCostCoin() {
    IntData& coins = PlayerData::CoinCount();
    // Exactly 100 coins is enough and leaves 0; with 99 nothing is taken.
    if (coins.Value() < ContinuePrice) {
        UITipsManager::Instance()->Show("金钱不够的提示");
        return;
    }
    coins.SetValue(coins.Value() - ContinuePrice);
    Hide();
    Continue();
}

void ContinueOfferWindow::OnClickClose() {
    Hide();
    UIManager::Instance()->HideWindow("GameWindow");
    GameController::Instance()->GameFailed();
}
