/*
 * Answers questions about pointer, keys, touches and text by reading the one shared InputSystem,
 * and keeps no state of its own. Events given to Queue only wait there, while the setters for
 * capture, multi-touch and text input write their flags at once.
 */
#include "engine/input/Input.h"

#include <utility>

#include "engine/input/InputSystem.h"

namespace ph {

namespace {
InputSystem& S() {
    return InputSystem::Instance();
}

// Null for a button outside the range, which the callers below turn into false.
const InputSystem::Button* MouseButton(int button) {
    if (button < 0 || button >= InputSystem::MouseButtons) return nullptr;
    return &S().mouse[static_cast<std::size_t>(button)];
}

const InputSystem::Button* KeyState(Key key) {
    // Key::Count is the bound of the key table, not a key, so it and anything above it give null.
    if (key >= Key::Count) return nullptr;
    return &S().keys[static_cast<std::size_t>(key)];
}
}  // namespace

bool Input::PointerPressed() {
    return S().primary.pressed;
}
bool Input::PointerHeld() {
    // The release frame is excluded explicitly, so held and released are never both true.
    return S().primary.active && !S().primary.released;
}
bool Input::PointerReleased() {
    return S().primary.released;
}
Vec2 Input::PointerPosition() {
    return S().primary.position;
}

bool Input::MouseButtonHeld(int button) {
    const auto* b = MouseButton(button);
    return b && b->held;
}
bool Input::MouseButtonPressed(int button) {
    const auto* b = MouseButton(button);
    return b && b->pressed;
}
bool Input::MouseButtonReleased(int button) {
    const auto* b = MouseButton(button);
    return b && b->released;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int i) {
    const auto& touches = S().touches;
    // An index outside the list gives a default Touch. The negative test comes first, since -1
    // cast to an unsigned size would become a huge number.
    if (i < 0 || static_cast<std::size_t>(i) >= touches.size()) return {};
    return touches[static_cast<std::size_t>(i)].touch;
}

bool Input::MultiTouchEnabled() {
    return S().multiTouch;
}
bool Input::PointerCaptured() {
    return S().pointerCaptured;
}
void Input::SetPointerCaptured(bool captured) {
    S().pointerCaptured = captured;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // Only the flag changes here; touches already in the list are left as they are.
    S().multiTouch = enabled;
}

Vec3 Input::Acceleration() {
    return S().acceleration;
}

bool Input::KeyHeld(Key key) {
    const auto* k = KeyState(key);
    return k && k->held;
}
bool Input::KeyPressed(Key key) {
    const auto* k = KeyState(key);
    return k && k->pressed;
}
bool Input::KeyReleased(Key key) {
    const auto* k = KeyState(key);
    return k && k->released;
}

bool Input::KeyPressedOrRepeated(Key key) {
    const auto* k = KeyState(key);
    // A key held down reads true on its first frame through pressed, and later only on frames
    // where repeated is set.
    return k && (k->pressed || k->repeated);
}

void Input::StartTextInput() {
    S().textInput = true;
}
void Input::StopTextInput() {
    S().textInput = false;
    // Text typed earlier in this frame is dropped too, so a later reader does not get it once
    // entry has stopped.
    S().typedText.clear();
}
bool Input::TextInputActive() {
    return S().textInput;
}
const std::string& Input::TypedText() {
    // A reference to the shared string, which StopTextInput empties; copy it to keep the text.
    return S().typedText;
}

void Input::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

}  // namespace ph
