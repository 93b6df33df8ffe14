// InputEvent: one thing that happened on an input device, in engine terms. The
// app turns SDL events into these; headless tests and the autoplayer make them
// directly and hand them to Input::Queue.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"

namespace ph {

struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Text,
        Acceleration,
    };

    Type type = Type::PointerMove;
    PointerSource source = PointerSource::Mouse;
    // Mouse: the button (0 left, 1 right, 2 middle; moves use 0). Touch: the finger.
    int pointerId = 0;
    // Pixels of the drawing surface, origin bottom-left, y up.
    Vec2 position{0, 0};
    Key key = Key::Unknown;
    // True for the auto-repeat presses of a held key.
    bool repeat = false;
    // UTF-8 text typed (Text events).
    std::string text;
    // Device acceleration in g (Acceleration events).
    Vec3 acceleration{0, 0, 0};

    // The usual events, so a test reads like what the player did.
    static InputEvent MouseDown(Vec2 position, int button = 0);
    static InputEvent MouseMove(Vec2 position);
    static InputEvent MouseUp(Vec2 position, int button = 0);
    static InputEvent TouchDown(int finger, Vec2 position);
    static InputEvent TouchMove(int finger, Vec2 position);
    static InputEvent TouchUp(int finger, Vec2 position);
    static InputEvent KeyDown(Key key, bool repeat = false);
    static InputEvent KeyUp(Key key);
    static InputEvent TextTyped(std::string utf8);
    static InputEvent AccelerationChanged(Vec3 g);
};

}  // namespace ph
