// BoxOutWindow: the continue offer when the result area jammed: the slots emptied for a video or
// 100 coins. A Popup window with lucency Impenetrable, named "BoxOutWindow". Its parts are bound by
// node name once, at registration.
#pragma once

#include "game/screens/ContinueOfferWindow.h"

class BoxOutWindow : public ContinueOfferWindow {
public:
    static constexpr const char* Name = "BoxOutWindow";
    const char* WindowClassName() const override { return Name; }

protected:
    const char* VideoReasonName() const override;
    // the result area emptied back into the heap.
    void Continue() override;
};
