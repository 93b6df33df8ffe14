// TimeOutWindow: the continue offer when the clock ran out: 60 more seconds for a video or 100
// coins. A Popup window with lucency Impenetrable, named "TimeOutWindow". Its parts are bound by
// node name once, at registration.
#pragma once

#include "game/screens/ContinueOfferWindow.h"

class TimeOutWindow : public ContinueOfferWindow {
public:
    static constexpr const char* Name = "TimeOutWindow";
    const char* WindowClassName() const override { return Name; }

protected:
    const char* VideoReasonName() const override;
    // 60 more seconds on the clock.
    void Continue() override;
};
