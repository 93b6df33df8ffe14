// TimeOutWindow: the continue offer when the clock ran out: 60 more seconds for a video or 100
// coins. A Popup window with lucency Impenetrable, named "TimeOutWindow". Its parts are bound by
// node name once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
}  // namespace ph

class TimeOutWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "TimeOutWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Button* btnWatchVideo = nullptr;
    ph::Button* btnCostCoin = nullptr;
    ph::Button* btnClose = nullptr;
};
