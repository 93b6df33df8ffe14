/*
 * Offers one reward for one rewarded video and closes with the caller's hide action. Show copies
 * the RewardInfo and fills the icon and count from it; OnClickWatchVideo checks the limits, plays
 * the video and grants the reward by type. Props and coins go straight into PlayerData, while
 * strength is requested from the server and can be retried through NetErrorWindow. Both the reward
 * and the close button end in HideWithAction, which is how a caller such as the shop gets its game
 * resumed.
 */
#include "game/screens/VideoShopWindow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/PlayerData.h"
#include "game/host/AdController.h"
#include "game/host/VideoReason.h"
#include "game/screens/NetErrorWindow.h"
#include "game/screens/ScreenServices.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {

void Add(IntData& count, std::int32_t amount) {
    count.SetValue(count.Value() + amount);
}

// Asks the server for the video's strength; a failure offers the retry.
void AddVideoStrength() {
    // The failure callback stores this same function as the confirm action before it opens the
    // error window, so each confirm sends a fresh request and a further failure offers the retry
    // again. Nothing here captures the video window, which closes without waiting for the server's
    // answer.
    ScreenServices::Current().WatchVideoAddStrength(nullptr, [] {
        NetErrorWindow::OnConfirm = [] { AddVideoStrength(); };
        UIManager::Instance()->ShowWindow(NetErrorWindow::Name);
    });
}

}  // namespace

void VideoShopWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    btnWatchVideo = FindPart<ph::Button>("btnWatchVideo");
    imgIcon = FindPart<ph::UiImage>("imgIcon");
    txtCount = FindPart<ph::Text>("txtCount");
    // These four images serve as sprite sources: Show copies the sprite of the matching one into
    // imgIcon.
    spRemind = FindPart<ph::UiImage>("spRemind");
    spFreeze = FindPart<ph::UiImage>("spFreeze");
    spCoin = FindPart<ph::UiImage>("spCoin");
    spStrength = FindPart<ph::UiImage>("spStrength");
    if (btnClose) ButtonExtension::AddListener(btnClose, [this] { OnClickClose(); });
    if (btnWatchVideo) ButtonExtension::AddListener(btnWatchVideo, [this] { OnClickWatchVideo(); });
}

void VideoShopWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                           const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    const RewardInfo* reward =
        windowShowParameter ? windowShowParameter->GetContent<RewardInfo>() : nullptr;
    // A copy is kept because the video callback reads the reward long after Show has returned.
    // Without RewardInfo content it falls back to a default one, so the previous offer is not left
    // standing.
    rewardInfo = reward ? *reward : RewardInfo{};
    // Type Null matches no picture, and imgIcon then keeps the sprite it has. A new prop type
    // needs a case here and in the switch of OnClickWatchVideo.
    const ph::UiImage* picture = rewardInfo.type == PropType::Remind     ? spRemind
                                 : rewardInfo.type == PropType::Freeze   ? spFreeze
                                 : rewardInfo.type == PropType::Coin     ? spCoin
                                 : rewardInfo.type == PropType::Strength ? spStrength
                                                                         : nullptr;
    if (imgIcon && picture) imgIcon->SetSprite(picture->GetSprite());
    if (txtCount) txtCount->SetText("x" + std::to_string(rewardInfo.count));
}

void VideoShopWindow::OnClickWatchVideo() {
    // The daily limit applies to strength alone and is tested before the video, so the player does
    // not watch one for strength that is used up.
    if (rewardInfo.type == PropType::Strength && ScreenServices::Current().DailyADStrength() == 0) {
        UITipsManager::Instance()->Show("今天体力恢复次数已达上限");
        return;
    }
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance()->Show("没有视频广告的提示");
        return;
    }
    AdController::ShowRewardedAd(
        [this] {
            switch (rewardInfo.type) {
                case PropType::Remind:
                    Add(PlayerData::RemindCount(), rewardInfo.count);
                    break;
                case PropType::Freeze:
                    Add(PlayerData::FreezeCount(), rewardInfo.count);
                    break;
                case PropType::Coin:
                    Add(PlayerData::CoinCount(), rewardInfo.count);
                    break;
                case PropType::Strength:
                    // Unlike the other rewards this one is not added locally: it only starts the
                    // server request.
                    AddVideoStrength();
                    break;
                case PropType::Null:
                    break;
            }
            // Runs for every type, after the grant, so the hide action finds prop and coin counts
            // already raised.
            HideWithAction();
        },
        VideoReason::videoShop);
}

void VideoShopWindow::OnClickClose() {
    HideWithAction();
}
