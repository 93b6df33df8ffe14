// UITypes: the enumerations of the window framework and the forward
// declarations most window files need. All are 32-bit, as stored and sent.
#pragma once

#include <cstdint>

// The drawing layer a window lives in. Popups also drive the popup mask and
// the back list.
enum class WindowType : std::int32_t {
    Normal = 0,
    Popup = 1,
    Top = 2,
};

// What opening a window does to the other open windows.
enum class DisplayType : std::int32_t {
    Cover = 0,
    FreezePopup = 1,
    FreezeAll = 2,
    HidePopup = 3,
    HideAll = 4,
};

// How the popup mask under a popup looks: off (touches pass), invisible but
// blocking, dimmed, or dark.
enum class LucencyType : std::int32_t {
    Penetrate = 0,
    Lucency = 1,
    Translucence = 2,
    Impenetrable = 3,
};

// The life-cycle state of one window.
enum class DisplayState : std::int32_t {
    Null = 0,
    Showing = 1,
    Show = 2,
    Hiding = 3,
    Hide = 4,
    Freeze = 5,
};

// How repeated show requests for one window are treated.
enum class ExistType : std::int32_t {
    Single = 0,
    Multi = 1,
    Repeat = 2,
};

// How the windows' animators advance, handed to every window at
// registration: with the game's scaled time, or with real time (the default,
// so that pausing the game never freezes the menus).
enum class AnimatorUpdateMode : std::int32_t {
    Normal = 0,
    UnscaledTime = 2,
};

// A pair of 32-bit integers: the UI size in canvas units.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Vector2Int&) const = default;
};

class UIIBaseWindow;
class UIBaseWindow;
class UIManager;
class UIMaskManager;
class WindowParameter;
