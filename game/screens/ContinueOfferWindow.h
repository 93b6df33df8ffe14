// ContinueOfferWindow: what the two continue offers (time ran out, result
// area jammed) share: one continue for a rewarded video or for 100 coins, or
// the refusal that ends the level. Each offer names its video placement and
// its continue.
#pragma once

#include <cstdint>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
}  // namespace ph

class ContinueOfferWindow : public UIBaseWindow {
public:
    // The coins a continue costs.
    static constexpr std::int32_t ContinuePrice = 100;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the three buttons and wires them.
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // A video, then the continue; a tip when none is ready.
    void OnClickWatchVideo();
    // 100 coins, then the continue; a tip when there are fewer.
    void OnClickCostCoin();
    // The refusal: this window and the HUD close and the level is lost.
    void OnClickClose();

    // --- authored parts ---
    ph::Button* btnWatchVideo = nullptr;
    ph::Button* btnCostCoin = nullptr;
    ph::Button* btnClose = nullptr;

protected:
    // The rewarded-video placement of this offer.
    virtual const char* VideoReasonName() const = 0;
    // The controller's continue of this offer.
    virtual void Continue() = 0;
};
