// VideoShopWindow: one reward (a prop, coins or strength) for one rewarded video.
// A Popup window with lucency Impenetrable, named "VideoShopWindow". Its parts are bound by node
// name once, at registration.
#pragma once

#include "game/screens/RewardInfo.h"
#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
class UiImage;
}  // namespace ph

class VideoShopWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "VideoShopWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts and wires the buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The content is the RewardInfo on offer; the hide action runs when the
    // window closes, with a reward or without.
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    // One video for the reward; tips for the daily strength limit and for no video.
    void OnClickWatchVideo();
    // Closes with the hide action.
    void OnClickClose();

    // The reward on offer in this show.
    RewardInfo rewardInfo;

    // --- authored parts ---
    ph::Button* btnClose = nullptr;
    ph::Button* btnWatchVideo = nullptr;
    ph::UiImage* imgIcon = nullptr;
    ph::Text* txtCount = nullptr;
    ph::UiImage* spRemind = nullptr;
    ph::UiImage* spFreeze = nullptr;
    ph::UiImage* spCoin = nullptr;
    ph::UiImage* spStrength = nullptr;
};
