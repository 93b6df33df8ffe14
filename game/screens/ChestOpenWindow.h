// ChestOpenWindow: shows the contents of a level or star chest and pays them out when claimed.
// A Popup window with lucency Impenetrable, named "ChestOpenWindow". Its parts are bound by node
// name once, at registration.
#pragma once

#include <vector>

#include "game/screens/ChestInfo.h"
#include "game/screens/RewardInfo.h"
#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
class UiImage;
}  // namespace ph

class ChestOpenWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "ChestOpenWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts, gathers the reward lists and wires the claim.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The parameter's content is a ChestInfo: the chest's pictures and its rewards.
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    // Pays the rewards, advances the chest row and closes.
    void OnClickClaim();
    // Called by the opening animation: the chest sound.
    void OnRewardsShown();

    // The chest shown, and its non-zero rewards in order: hints, freezes, coins.
    ChestInfo chestInfo;
    std::vector<RewardInfo> rewardInfos;

    // --- authored parts ---
    ph::Button* btnClaim = nullptr;
    ph::UiImage* imgCap = nullptr;
    ph::UiImage* imgBox = nullptr;
    ph::UiImage* imgBorder = nullptr;
    ph::UiImage* spCapLevel = nullptr;
    ph::UiImage* spBoxLevel = nullptr;
    ph::UiImage* spBorderLevel = nullptr;
    ph::UiImage* spCapStar = nullptr;
    ph::UiImage* spBoxStar = nullptr;
    ph::UiImage* spBorderStar = nullptr;
    ph::UiImage* spRemind = nullptr;
    ph::UiImage* spFreeze = nullptr;
    ph::UiImage* spCoin = nullptr;
    // The layouts for one, two and three rewards ("gaRewards1" to "gaRewards3"
    // below "gaRewards"), and the images and count texts of each ("Reward1"
    // to "RewardN" in layout N, each an image with a text "txtCount").
    std::vector<ph::Node*> gaRewards;
    std::vector<ph::UiImage*> imgRewards1, imgRewards2, imgRewards3;
    std::vector<ph::Text*> txtRewards1, txtRewards2, txtRewards3;
    // The three image lists and three text lists, in layout order.
    std::vector<std::vector<ph::UiImage*>> imgRewards;
    std::vector<std::vector<ph::Text*>> txtRewards;

protected:
    // The animation events ("OnRewardsShown").
    bool HandleMessage(std::string_view method, std::string_view arg) override;

private:
    void BuildRewards();
};
