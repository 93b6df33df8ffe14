// Pointer events of the UI: what the input dispatcher tells a control about
// the pointer, and the small interfaces a component implements to hear it.
// A component on the node under the pointer (or on the nearest ancestor that
// implements the interface for that event) receives each event; several
// components on one node that implement the same interface all receive it,
// in component order. So a press-and-hover scale animation on a button's
// node hears the same enter/exit/down/up as the button itself.
#pragma once

#include "engine/core/Math.h"

namespace ph {

class Node;

struct PointerEventData {
    int pointerId = -1;
    // Where the pointer is now, in screen pixels (origin bottom-left, y up).
    Vec2 position{0, 0};
    // How far it moved since the last frame, in screen pixels.
    Vec2 delta{0, 0};
    // Where it went down.
    Vec2 pressPosition{0, 0};
    // The node under the pointer (the top-most raycast target), or null.
    Node* hovered = nullptr;
    // The node that took the press (down handler), or null.
    Node* pressed = nullptr;
    // True while the pointer moved beyond the drag threshold since the press.
    bool dragging = false;
    // Seconds of unscaled time since the press.
    float pressDuration = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // Sent to the node that took the press, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // Sent after OnPointerUp when the pointer went up over the node that
    // took the press.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
};

}  // namespace ph
