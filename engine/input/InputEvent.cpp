/*
 * Builds input events for the common device actions. Pointer events share one helper and the
 * others set their own fields; what a kind does not use keeps the default from the struct, so a
 * key event still has position (0, 0).
 */
#include "engine/input/InputEvent.h"

#include <utility>

namespace ph {

namespace {
// The id is a button for the mouse and a finger for touch. Left button and finger 0 are both 0, so
// the source is needed to tell them apart.
InputEvent Pointer(InputEvent::Type type, PointerSource source, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.source = source;
    e.pointerId = id;
    e.position = position;
    return e;
}
}  // namespace

InputEvent InputEvent::MouseDown(Vec2 position, int button) {
    return Pointer(Type::PointerDown, PointerSource::Mouse, button, position);
}
InputEvent InputEvent::MouseMove(Vec2 position) {
    // A move belongs to no button, so the id is fixed at 0.
    return Pointer(Type::PointerMove, PointerSource::Mouse, 0, position);
}
InputEvent InputEvent::MouseUp(Vec2 position, int button) {
    return Pointer(Type::PointerUp, PointerSource::Mouse, button, position);
}
InputEvent InputEvent::TouchDown(int finger, Vec2 position) {
    return Pointer(Type::PointerDown, PointerSource::Touch, finger, position);
}
InputEvent InputEvent::TouchMove(int finger, Vec2 position) {
    return Pointer(Type::PointerMove, PointerSource::Touch, finger, position);
}
InputEvent InputEvent::TouchUp(int finger, Vec2 position) {
    return Pointer(Type::PointerUp, PointerSource::Touch, finger, position);
}

InputEvent InputEvent::KeyDown(Key key, bool repeat) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = key;
    // Lets a reader tell a keyboard's auto-repeat from a first press.
    e.repeat = repeat;
    return e;
}

InputEvent InputEvent::KeyUp(Key key) {
    InputEvent e;
    e.type = Type::KeyUp;
    e.key = key;
    return e;
}

InputEvent InputEvent::TextTyped(std::string utf8) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
}

InputEvent InputEvent::AccelerationChanged(Vec3 g) {
    InputEvent e;
    e.type = Type::Acceleration;
    e.acceleration = g;
    return e;
}

}  // namespace ph
