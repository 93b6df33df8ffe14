// NetLoadingWindow: shown while a server call is under way: a spinner over everything.
// A Top window, named "NetLoadingWindow". Its parts are bound by node name once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

class NetLoadingWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "NetLoadingWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Top; }
};
