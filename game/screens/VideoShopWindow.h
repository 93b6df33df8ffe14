// VideoShopWindow: one reward (a prop, coins or strength) for one rewarded video.
// A Popup window with lucency Impenetrable, named "VideoShopWindow". Its parts are bound by node
// name once, at registration.
#pragma once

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
    void Init(AnimatorUpdateMode animatorUpdate) override;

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
