// ShopWindow: the prop shop: a hint, a freeze or both for coins, and coins for a video.
// A Popup window with lucency Impenetrable, named "ShopWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
}  // namespace ph

class ShopWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "ShopWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Button* btnPurchaseRemind = nullptr;
    ph::Button* btnPurchaseFreeze = nullptr;
    ph::Button* btnPurchaseAll = nullptr;
    ph::Button* btnPurchaseCoin = nullptr;
    ph::Button* btnClose = nullptr;
};
