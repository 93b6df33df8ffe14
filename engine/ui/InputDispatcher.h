// InputDispatcher: turns the primary pointer into events on the UI. Each
// frame, in the UI input step (after input is polled, before Update), it
// finds the top-most raycast target under the pointer (root canvases by
// descending sortingOrder, then the last drawn first) and sends, to the
// nearest node at or above it that listens: enter and exit as the pointer
// moves over nodes, down on a press, up to the node that took the press,
// click when the pointer goes up over that same node, and begin-drag / drag /
// end-drag once it moved beyond the drag threshold. A press also selects the
// control that took it (an input field then takes typing).
//
// It is a component on a node of the UI tree; the first live one serves.
// Switching it off (SetEnabled(false), or deactivating its node) turns all
// UI input off at once: the hovered and pressed controls are let go (exit
// and up, no click) and nothing reaches the UI until it is on again. The
// game switches it off while windows animate.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ph {

class Graphic;
class Selectable;

class InputDispatcher : public Component {
public:
    InputDispatcher();
    ~InputDispatcher() override;

    // The dispatcher serving this frame, or null when there is none live.
    static InputDispatcher* Current();
    // True when the pointer was over a raycast target of the UI in this
    // frame's UI input step (the 3D game ignores such taps). False when no
    // dispatcher is live.
    static bool IsPointerOverUi();

    // The top-most raycast target under `screenPoint`, or null.
    static Graphic* Raycast(Vec2 screenPoint);
    // Every raycast target under `screenPoint`, top-most first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);

    // Pixels the pointer must move after a press before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The selected control's node (the last press's), or null.
    Node* Selected() const { return selected_; }
    void SetSelected(Node* node);
    Node* Hovered() const { return hovered_; }
    Node* Pressed() const { return pressed_; }

    // Runs the dispatch of one frame; the UI system calls it.
    void Process();
    // A node is going away: forget it.
    void Forget(const Node& node);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Hover(Node* target, PointerEventData& e);
    void ReleaseAll();

    float dragThreshold_ = 10;
    Node* hovered_ = nullptr;
    std::vector<Node*> hoverChain_;  // the hovered node and its ancestors that got enter
    Node* pressed_ = nullptr;        // down handler
    Node* clickTarget_ = nullptr;    // click handler at the press
    Node* dragTarget_ = nullptr;
    Node* selected_ = nullptr;
    bool dragging_ = false;
    bool pointerOverUi_ = false;
    bool lastWasTouch_ = false;
    Vec2 lastPosition_{0, 0};
    Vec2 pressPosition_{0, 0};
    float pressTime_ = 0;
};

}  // namespace ph
