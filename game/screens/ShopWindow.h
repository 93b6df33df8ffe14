// ShopWindow: the prop shop: a hint, a freeze or both for coins, and coins for a video.
// A Popup window with lucency Impenetrable, named "ShopWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include <cstdint>

#include "game/screens/PropType.h"
#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
}  // namespace ph

class ShopWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "ShopWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // The prices in coins, and the coins a video gives.
    static constexpr std::int32_t PropPrice = 100;
    static constexpr std::int32_t BundlePrice = 180;
    static constexpr std::int32_t VideoCoins = 100;

    // Binds the parts and wires the buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The content is the PropType the shop was opened for, or none (Null).
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickPurchaseRemind();
    void OnClickPurchaseFreeze();
    void OnClickPurchaseAll();
    void OnClickPurchaseCoin();
    // Closes; a game the HUD paused for a prop resumes, or is offered the
    // prop for a video when the player still has none.
    void OnClickClose();

    // The prop the shop was opened for; Null from the home window.
    PropType propType = PropType::Null;

    // --- authored parts ---
    ph::Button* btnPurchaseRemind = nullptr;
    ph::Button* btnPurchaseFreeze = nullptr;
    ph::Button* btnPurchaseAll = nullptr;
    ph::Button* btnPurchaseCoin = nullptr;
    ph::Button* btnClose = nullptr;
};
