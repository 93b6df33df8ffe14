/*
 * Turns one ChestInfo into a chest picture and a list of rewards, then pays that list into
 * PlayerData on the claim. Init has to run first, since Show and BuildRewards use the parts and
 * layout lists it gathers. Show stores chestInfo, and BuildRewards derives rewardInfos from it and
 * picks the layout with as many slots as there are rewards. The claim works from those two
 * members, not from what is on screen.
 */
#include "game/screens/ChestOpenWindow.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundController.h"
#include "game/core/GameData.h"
#include "game/data/PlayerData.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {

// Shows `from`'s picture on `to`; either may be missing.
void CopySprite(ph::UiImage* to, const ph::UiImage* from) {
    if (to && from) to->SetSprite(from->GetSprite());
}

}  // namespace

void ChestOpenWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClaim = FindPart<ph::Button>("btnClaim");
    imgCap = FindPart<ph::UiImage>("imgCap");
    imgBox = FindPart<ph::UiImage>("imgBox");
    imgBorder = FindPart<ph::UiImage>("imgBorder");
    spCapLevel = FindPart<ph::UiImage>("spCapLevel");
    spBoxLevel = FindPart<ph::UiImage>("spBoxLevel");
    spBorderLevel = FindPart<ph::UiImage>("spBorderLevel");
    spCapStar = FindPart<ph::UiImage>("spCapStar");
    spBoxStar = FindPart<ph::UiImage>("spBoxStar");
    spBorderStar = FindPart<ph::UiImage>("spBorderStar");
    spRemind = FindPart<ph::UiImage>("spRemind");
    spFreeze = FindPart<ph::UiImage>("spFreeze");
    spCoin = FindPart<ph::UiImage>("spCoin");

    // Pointers to the member lists, so that one loop fills all three; layout N sits at index N -
    // 1.
    std::vector<ph::UiImage*>* images[] = {&imgRewards1, &imgRewards2, &imgRewards3};
    std::vector<ph::Text*>* texts[] = {&txtRewards1, &txtRewards2, &txtRewards3};
    gaRewards.clear();
    for (int layout = 1; layout <= 3; ++layout) {
        ph::Node* group = FindPart("gaRewards" + std::to_string(layout));
        gaRewards.push_back(group);
        images[layout - 1]->clear();
        texts[layout - 1]->clear();
        // A missing reward or text still adds a null entry, so index k - 1 keeps meaning slot k. A
        // missing group leaves its two lists empty.
        for (int k = 1; group && k <= layout; ++k) {
            ph::Node* reward = group->Find("Reward" + std::to_string(k));
            ph::Node* count = reward ? reward->Find("txtCount") : nullptr;
            images[layout - 1]->push_back(reward ? reward->GetComponent<ph::UiImage>() : nullptr);
            texts[layout - 1]->push_back(count ? count->GetComponent<ph::Text>() : nullptr);
        }
    }
    // These are copies of the lists, so they must be made after the loop has filled them.
    imgRewards = {imgRewards1, imgRewards2, imgRewards3};
    txtRewards = {txtRewards1, txtRewards2, txtRewards3};
    if (btnClaim) ButtonExtension::AddListener(btnClaim, [this] { OnClickClaim(); });
}

void ChestOpenWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                           const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    // The argument was moved into the base call, so the content is read from windowShowParameter
    // instead.
    const ChestInfo* info =
        windowShowParameter ? windowShowParameter->GetContent<ChestInfo>() : nullptr;
    // Without content this is a level chest with no rewards, which leaves the layouts hidden.
    chestInfo = info ? *info : ChestInfo{};
    const bool star = chestInfo.boxType == BoxType::Star;
    CopySprite(imgCap, star ? spCapStar : spCapLevel);
    CopySprite(imgBox, star ? spBoxStar : spBoxLevel);
    CopySprite(imgBorder, star ? spBorderStar : spBorderLevel);
    BuildRewards();
}

// Lists the non-zero rewards and fills the layout of that size. For example, 3 hints, no freezes
// and 50 coins give two entries: only the second layout is active, with "x3" in its first slot and
// "x50" in its second.
void ChestOpenWindow::BuildRewards() {
    rewardInfos.clear();
    if (chestInfo.remindCount != 0)
        rewardInfos.emplace_back(PropType::Remind, chestInfo.remindCount);
    if (chestInfo.freezeCount != 0)
        rewardInfos.emplace_back(PropType::Freeze, chestInfo.freezeCount);
    if (chestInfo.coinCount != 0) rewardInfos.emplace_back(PropType::Coin, chestInfo.coinCount);
    for (std::size_t i = 0; i < gaRewards.size(); ++i)
        if (gaRewards[i]) gaRewards[i]->SetActive(rewardInfos.size() == i + 1);
    // With no rewards there is no layout to fill, and size() - 1 below would wrap round.
    if (rewardInfos.empty() || rewardInfos.size() > imgRewards.size()) return;
    const std::size_t layout = rewardInfos.size() - 1;
    // The claim hid the layouts' rewards; the layout in use shows them again.
    if (ph::Node* group = gaRewards[layout])
        for (std::size_t i = 0; i < group->ChildCount(); ++i) group->Child(i)->SetActive(true);
    for (std::size_t k = 0; k < rewardInfos.size(); ++k) {
        const RewardInfo& reward = rewardInfos[k];
        // The lists can be short or hold nulls when Init did not find a part.
        if (k < txtRewards[layout].size() && txtRewards[layout][k])
            txtRewards[layout][k]->SetText("x" + std::to_string(reward.count));
        if (k < imgRewards[layout].size() && imgRewards[layout][k]) {
            ph::UiImage* picture = reward.type == PropType::Remind   ? spRemind
                                   : reward.type == PropType::Freeze ? spFreeze
                                                                     : spCoin;
            CopySprite(imgRewards[layout][k], picture);
        }
    }
}

void ChestOpenWindow::OnClickClaim() {
    for (const RewardInfo& reward : rewardInfos) {
        // A reference to the stored counter, so SetValue below changes the player's data. Types
        // other than Remind and Freeze are paid as coins.
        IntData& count = reward.type == PropType::Remind   ? PlayerData::RemindCount()
                         : reward.type == PropType::Freeze ? PlayerData::FreezeCount()
                                                           : PlayerData::CoinCount();
        count.SetValue(count.Value() + reward.count);
    }
    if (chestInfo.boxType == BoxType::Star) {
        // The price belongs to the current chest level, so the stars are taken before that level
        // moves on. With 35 stars and an unlockStar of 20, 15 stay for the next chest.
        const auto& rows = GameData::StarBoxInfoDic();
        const auto row = rows.find(PlayerData::CurStarChestLevel().Value());
        if (row != rows.end())
            PlayerData::CurStarCount().SetValue(PlayerData::CurStarCount().Value() -
                                                row->second.unlockStar);
        PlayerData::CurStarChestLevel().SetValue(PlayerData::CurStarChestLevel().Value() + 1);
    } else {
        PlayerData::CurLevelChestLevel().SetValue(PlayerData::CurLevelChestLevel().Value() + 1);
    }
    Hide();
    // Only the children are switched off; the layouts' own active flags stay as BuildRewards set
    // them.
    for (ph::Node* layout : gaRewards)
        for (std::size_t i = 0; layout && i < layout->ChildCount(); ++i)
            layout->Child(i)->SetActive(false);
}

void ChestOpenWindow::OnRewardsShown() {
    SoundController::Instance()->PlaySound(SoundType::OpenBox);
}

// Returns true for the one event handled here; other names go on to the base class.
bool ChestOpenWindow::HandleMessage(std::string_view method, std::string_view arg) {
    if (method == "OnRewardsShown") {
        OnRewardsShown();
        return true;
    }
    return UIBaseWindow::HandleMessage(method, arg);
}
