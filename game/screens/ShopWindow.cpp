/*
 * Sells hints and freezes for coins and gives coins for a rewarded video. Each coin purchase goes
 * through Pay, which takes the price or shows a tip, and the prop counts in PlayerData rise only
 * after it succeeds. Show remembers the prop the shop was opened for, and OnClickClose uses it to
 * choose between leaving the game alone, resuming it and offering that prop in VideoShopWindow.
 */
#include "game/screens/ShopWindow.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundController.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/host/AdController.h"
#include "game/host/VideoReason.h"
#include "game/screens/RewardInfo.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {

void Wire(ph::Button* button, std::function<void()> onClick) {
    if (button) ButtonExtension::AddListener(button, std::move(onClick));
}

void Add(IntData& count, std::int32_t amount) {
    count.SetValue(count.Value() + amount);
}

// Takes `price` coins; false (with the tip) when there are fewer.
bool Pay(std::int32_t price) {
    IntData& coins = PlayerData::CoinCount();
    // An exact match is enough: with 180 coins the bundle sells and leaves 0, with 179 nothing is
    // taken and the caller must grant nothing.
    if (coins.Value() < price) {
        UITipsManager::Instance()->Show("金钱不够的提示");
        return false;
    }
    SoundController::Instance()->PlaySound(SoundType::CostCoin);
    coins.SetValue(coins.Value() - price);
    return true;
}

}  // namespace

void ShopWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnPurchaseRemind = FindPart<ph::Button>("btnPurchaseRemind");
    btnPurchaseFreeze = FindPart<ph::Button>("btnPurchaseFreeze");
    btnPurchaseAll = FindPart<ph::Button>("btnPurchaseAll");
    btnPurchaseCoin = FindPart<ph::Button>("btnPurchaseCoin");
    btnClose = FindPart<ph::Button>("btnClose");
    Wire(btnPurchaseRemind, [this] { OnClickPurchaseRemind(); });
    Wire(btnPurchaseFreeze, [this] { OnClickPurchaseFreeze(); });
    Wire(btnPurchaseAll, [this] { OnClickPurchaseAll(); });
    Wire(btnPurchaseCoin, [this] { OnClickPurchaseCoin(); });
    Wire(btnClose, [this] { OnClickClose(); });
}

void ShopWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    const PropType* type =
        windowShowParameter ? windowShowParameter->GetContent<PropType>() : nullptr;
    // Set on every show, so a prop from an earlier opening does not carry over when this one has
    // no PropType content.
    propType = type ? *type : PropType::Null;
}

void ShopWindow::OnClickPurchaseRemind() {
    if (Pay(PropPrice)) Add(PlayerData::RemindCount(), 1);
}

void ShopWindow::OnClickPurchaseFreeze() {
    if (Pay(PropPrice)) Add(PlayerData::FreezeCount(), 1);
}

void ShopWindow::OnClickPurchaseAll() {
    // One payment covers both props: 180 coins here against 2 * 100 = 200 bought singly.
    if (!Pay(BundlePrice)) return;
    Add(PlayerData::RemindCount(), 1);
    Add(PlayerData::FreezeCount(), 1);
}

void ShopWindow::OnClickPurchaseCoin() {
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance()->Show("没有视频广告的提示");
        return;
    }
    // The coins are added in the callback, not here, so starting a video gives nothing by itself.
    AdController::ShowRewardedAd(
        [] {
            SoundController::Instance()->PlaySound(SoundType::GetCoin);
            Add(PlayerData::CoinCount(), VideoCoins);
        },
        VideoReason::purchaseCoin);
}

void ShopWindow::OnClickClose() {
    Hide();
    if (propType == PropType::Null) return;
    // Only the prop the shop was opened for counts: opened for a freeze and closed with 0 freezes
    // and 3 hints, this is false and the freeze is offered for a video.
    const bool inStock = (propType == PropType::Freeze && PlayerData::FreezeCount().Value() != 0) ||
                         (propType == PropType::Remind && PlayerData::RemindCount().Value() != 0);
    if (inStock || (propType != PropType::Freeze && propType != PropType::Remind)) {
        GameController::Instance()->GameResume();
        return;
    }
    // The game is not resumed yet on this path. The resume travels as the hide action of
    // VideoShopWindow, which runs it on closing, whether or not the video was watched.
    UIManager::Instance()->ShowWindow(
        "VideoShopWindow", WindowParameter(RewardInfo(propType, 1)),
        [](const WindowParameter*) { GameController::Instance()->GameResume(); });
}
