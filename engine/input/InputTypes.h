// Small types shared by the input service: keys, touch phases and the state
// of one touch, so headers that only pass them around include little.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace ph {

// The keys the game and the text fields care about. Escape doubles as the
// back key (Android's back button arrives as Escape).
enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Shift,
    Control,
    Alt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Where a pointer event came from. The mouse's left button and the first
// finger both drive the primary pointer.
enum class PointerSource : std::uint8_t { Mouse, Touch };

// What a touch did this frame.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are in pixels of the drawing
// surface, origin at its bottom-left corner, y up (the camera's screen points).
struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace ph
