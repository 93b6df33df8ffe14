/*
 * Replays queued device events into per-frame state for mouse buttons, touches, keys and one
 * primary pointer. On each input step, RollOver first clears last frame's one-frame flags, then
 * Step applies events from the front of the queue until MustWait finds one that has to be left for
 * a later frame. Apply sends each event to the mouse, touch or key handler, and the mouse and
 * touch handlers pass the left button and the fingers on to the Primary methods. Because the queue
 * is strictly first in, first out, one waiting event holds back all behind it.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ph {

InputSystem& InputSystem::Instance() {
    static InputSystem system;
    static bool installed = false;
    if (!installed) {
        // Set before Install runs, so a nested call from there would return the system instead of
        // installing it twice.
        installed = true;
        Engine::Install(system);
    }
    return system;
}

void InputSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    RollOver();
    while (!queue.empty()) {
        // The event stays at the front. A tap queued as down and up in one frame therefore shows
        // pressed in this step, and released in the next one after RollOver has cleared pressed.
        if (MustWait(queue.front())) break;
        Apply(queue.front());
        queue.pop_front();
    }
}

// Held state is dropped too, so the later release of a button, key or finger that was down before
// the reset finds nothing held and is ignored.
void InputSystem::Reset() {
    queue.clear();
    mouse = {};
    mousePosition = {0, 0};
    touches.clear();
    ignoredFingers.clear();
    multiTouch = true;
    pointerCaptured = false;
    primary = {};
    keys = {};
    acceleration = {0, 0, 0};
    textInput = false;
    typedText.clear();
}

void InputSystem::RollOver() {
    for (Button& b : mouse) b.pressed = b.released = false;
    for (Button& k : keys) k.pressed = k.released = k.repeated = false;
    // A lifted finger stays listed for the rest of the frame in which it ended or was canceled,
    // and is removed here at the start of the next one.
    std::erase_if(touches, [](const TouchRecord& t) { return !t.down; });
    for (TouchRecord& t : touches) {
        t.wentDownThisFrame = false;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {0, 0};
    }
    // The primary pointer stays active through its release frame. This test has to come before the
    // next line clears the flag it reads.
    if (primary.released) primary.active = false;
    primary.pressed = primary.released = false;
    typedText.clear();
}

bool InputSystem::MustWait(const InputEvent& e) const {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            if (primary.released) return true;  // a new primary would hide the release
            if (e.source == PointerSource::Mouse) {
                return e.pointerId >= 0 && e.pointerId < MouseButtons &&
                       mouse[static_cast<std::size_t>(e.pointerId)].released;
            } else {
                // The same finger id coming down again waits until RollOver has removed its ended
                // record, so readers get to see the Ended phase.
                const TouchRecord* t = FindTouch(e.pointerId);
                return t && !t->down;
            }
        case T::PointerUp:
        case T::PointerCancel:
            if (e.source == PointerSource::Mouse) {
                return e.pointerId >= 0 && e.pointerId < MouseButtons &&
                       mouse[static_cast<std::size_t>(e.pointerId)].pressed;
            } else {
                const TouchRecord* t = FindTouch(e.pointerId);
                return t && t->down && t->wentDownThisFrame;
            }
        case T::KeyDown:
            // Down, up, down of one key takes three frames: pressed, released, pressed.
            // Auto-repeats are let through at once, as they normally only set the repeated flag.
            return !e.repeat && keys[static_cast<std::size_t>(e.key)].released;
        case T::KeyUp:
            return keys[static_cast<std::size_t>(e.key)].pressed;
        case T::PointerMove:
        case T::Text:
        case T::Acceleration:
            return false;
    }
    return false;
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
        case T::PointerCancel:
            if (e.source == PointerSource::Mouse)
                ApplyMouse(e);
            else
                ApplyTouch(e);
            break;
        case T::KeyDown:
        case T::KeyUp:
            ApplyKey(e);
            break;
        case T::Text:
            // Text that arrives while text entry is off is dropped, not kept for later.
            if (textInput) typedText += e.text;
            break;
        case T::Acceleration:
            acceleration = e.acceleration;
            break;
    }
}

void InputSystem::ApplyMouse(const InputEvent& e) {
    using T = InputEvent::Type;
    mousePosition = e.position;
    if (e.type == T::PointerMove) {
        // Moves use id 0, the same id the left button passes to PrimaryDown, so dragging with the
        // left button moves the primary pointer.
        PrimaryMove(PointerSource::Mouse, 0, e.position);
        return;
    }
    // Other button numbers still update the mouse position above, but change no button.
    if (e.pointerId < 0 || e.pointerId >= MouseButtons) return;
    Button& b = mouse[static_cast<std::size_t>(e.pointerId)];
    if (e.type == T::PointerDown) {
        if (b.held) return;
        b.held = b.pressed = true;
        if (e.pointerId == 0) PrimaryDown(PointerSource::Mouse, 0, e.position);
    } else {
        if (!b.held) return;
        b.held = false;
        b.released = true;
        if (e.pointerId == 0) PrimaryUp(PointerSource::Mouse, 0, e.position);
    }
}

void InputSystem::ApplyTouch(const InputEvent& e) {
    using T = InputEvent::Type;
    // An ignored finger stays ignored until its own up or cancel, even if multi-touch is switched
    // on or the first finger lifts meanwhile.
    const auto ignored = std::find(ignoredFingers.begin(), ignoredFingers.end(), e.pointerId);
    if (ignored != ignoredFingers.end()) {
        if (e.type == T::PointerUp || e.type == T::PointerCancel) ignoredFingers.erase(ignored);
        return;
    }
    TouchRecord* record = FindTouch(e.pointerId);
    if (e.type == T::PointerDown) {
        if (record && record->down) return;
        const bool anotherDown = std::any_of(touches.begin(), touches.end(),
                                             [](const TouchRecord& t) { return t.down; });
        if (!multiTouch && anotherDown) {
            ignoredFingers.push_back(e.pointerId);
            return;
        }
        if (record)
            std::erase_if(touches,
                          [&](const TouchRecord& t) { return t.touch.fingerId == e.pointerId; });
        TouchRecord fresh;
        fresh.touch.fingerId = e.pointerId;
        fresh.touch.position = e.position;
        fresh.touch.phase = TouchPhase::Began;
        touches.push_back(fresh);
        PrimaryDown(PointerSource::Touch, e.pointerId, e.position);
        return;
    }
    if (!record || !record->down) return;
    // Deltas add up over all moves of the frame: x going 10, 14, 19 gives 4 + 5 = 9. RollOver sets
    // the sum back to zero.
    record->touch.deltaPosition += e.position - record->touch.position;
    record->touch.position = e.position;
    if (e.type == T::PointerMove) {
        // A finger that lands and moves within one frame keeps Began; only its position and delta
        // change.
        if (record->touch.phase == TouchPhase::Stationary) record->touch.phase = TouchPhase::Moved;
        PrimaryMove(PointerSource::Touch, e.pointerId, e.position);
        return;
    }
    record->down = false;
    record->touch.phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    PrimaryUp(PointerSource::Touch, e.pointerId, e.position);
}

void InputSystem::ApplyKey(const InputEvent& e) {
    // Guards the array index below, since Count is the size of the array.
    if (e.key == Key::Unknown || e.key >= Key::Count) return;
    Button& k = keys[static_cast<std::size_t>(e.key)];
    if (e.type == InputEvent::Type::KeyDown) {
        if (k.held) {
            k.repeated = true;  // auto-repeat, not a new press
            return;
        }
        k.held = k.pressed = true;
    } else if (k.held) {
        k.held = false;
        k.released = true;
    }
}

void InputSystem::PrimaryDown(PointerSource source, int id, Vec2 position) {
    // The first pointer down keeps the role. A second finger is not promoted when the first one
    // lifts, because only a down event reaches this method.
    if (primary.active) return;
    primary.active = true;
    primary.source = source;
    primary.id = id;
    primary.pressed = true;
    primary.released = false;
    primary.position = position;
}

void InputSystem::PrimaryMove(PointerSource source, int id, Vec2 position) {
    // The mouse hovering moves the pointer too, so a cursor shows where it is.
    if (IsPrimary(source, id) || (!primary.active && source == PointerSource::Mouse))
        primary.position = position;
}

void InputSystem::PrimaryUp(PointerSource source, int id, Vec2 position) {
    // The pointer is still active after its release, so the second test keeps the first release's
    // position.
    if (!IsPrimary(source, id) || primary.released) return;
    primary.released = true;
    primary.position = position;
}

InputSystem::TouchRecord* InputSystem::FindTouch(int finger) {
    for (TouchRecord& t : touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

const InputSystem::TouchRecord* InputSystem::FindTouch(int finger) const {
    for (const TouchRecord& t : touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace ph
