/*
 * Turns polled pointer state into enter, exit, down, up, click and drag calls on UI nodes. Process
 * raycasts the graphics in reverse draw order, updates the hover chain, then handles press, drag
 * and release in that order, remembering the nodes involved from one frame to the next. Those are
 * plain pointers, so Forget must be called for a node that goes away. Disabling the dispatcher
 * ends whatever is in progress through ReleaseAll.
 */
#include "engine/ui/InputDispatcher.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace ph {

namespace {
template <typename I>
bool Handles(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    }
    return false;
}

// The nearest node at or above `node` with a live component implementing I.
template <typename I>
Node* FindHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (Handles<I>(*n)) return n;
    return nullptr;
}

// Calls `f` on every live component of `node` implementing I; the list is
// taken first, so handlers may add components.
template <typename I, typename F>
void Send(Node* node, F&& f) {
    if (!node) return;
    std::vector<Component*> list;
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) list.push_back(node->ComponentAt(i));
    // Liveness is tested just before each call, so a component that an earlier handler switched
    // off is skipped.
    for (Component* c : list)
        if (c->IsActiveAndEnabled())
            if (I* h = dynamic_cast<I*>(c)) f(*h);
}
}  // namespace

InputDispatcher::InputDispatcher() {
    SetReceivesUpdates(false);
    // Registered for its whole lifetime, not just while enabled; the destructor takes it out.
    UiSystem::Instance().AddDispatcher(*this);
}

InputDispatcher::~InputDispatcher() {
    if (UiSystem* s = UiSystem::Existing()) s->RemoveDispatcher(*this);
}

InputDispatcher* InputDispatcher::Current() {
    return UiSystem::Instance().CurrentDispatcher();
}

bool InputDispatcher::IsPointerOverUi() {
    const InputDispatcher* d = Current();
    return d && d->pointerOverUi_;
}

std::vector<Graphic*> InputDispatcher::RaycastAll(Vec2 screenPoint) {
    std::vector<UiSystem::DrawnGraphic> drawn;
    UiSystem::Instance().CollectGraphics(drawn);
    std::vector<Graphic*> hits;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->RaycastTarget()) continue;
        // A graphic cut off by its clip area at this point cannot be hit, so the search goes on to
        // what lies beneath.
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        if (it->graphic->Raycast(screenPoint, it->unit->EffectiveCamera()))
            hits.push_back(it->graphic);
    }
    return hits;
}

Graphic* InputDispatcher::Raycast(Vec2 screenPoint) {
    std::vector<UiSystem::DrawnGraphic> drawn;
    UiSystem::Instance().CollectGraphics(drawn);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->RaycastTarget()) continue;
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        if (it->graphic->Raycast(screenPoint, it->unit->EffectiveCamera())) return it->graphic;
    }
    return nullptr;
}

void InputDispatcher::SetSelected(Node* node) {
    if (node == selected_) return;
    Node* old = selected_;
    // Set before OnDeselect, so that handler already sees the new selection.
    selected_ = node;
    if (old)
        if (auto* s = old->GetComponent<Selectable>(); s && s->IsActiveAndEnabled())
            s->OnDeselect();
    // OnDeselect may have selected something else or led to Forget; the node is then no longer the
    // selection and gets no OnSelect.
    if (selected_ && selected_ == node)
        if (auto* s = node->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) s->OnSelect();
}

void InputDispatcher::Hover(Node* target, PointerEventData& e) {
    std::vector<Node*> chain;
    for (Node* n = target; n; n = n->Parent()) chain.push_back(n);
    hovered_ = target;
    e.hovered = target;
    // Only the difference between the chains gets events: moving from one button to another in the
    // same panel sends exit and enter to the buttons and nothing to the panel.
    const auto old = hoverChain_;
    hoverChain_ = chain;
    for (Node* n : old)
        if (std::find(chain.begin(), chain.end(), n) == chain.end())
            Send<PointerExitHandler>(n, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    for (Node* n : chain)
        if (std::find(old.begin(), old.end(), n) == old.end())
            Send<PointerEnterHandler>(n, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void InputDispatcher::Process() {
    const Vec2 pos = Input::PointerPosition();
    const bool touch = Input::TouchCount() > 0;
    // A press the debug overlay takes is not the UI's; one that began on the
    // UI still ends on it.
    const bool pressedNow = Input::PointerPressed() && !Input::PointerCaptured();
    const bool releasedNow = Input::PointerReleased();
    const bool held = Input::PointerHeld();
    // A finger that lifted leaves no hover behind; the mouse hovers once it moves.
    if (touch)
        lastWasTouch_ = true;
    else if (pos != lastPosition_)
        lastWasTouch_ = false;
    // After a touch, the last position counts only while a press is going on or ending.
    const bool tracking = !lastWasTouch_ || pressedNow || held || releasedNow;

    // A press already on the UI keeps its raycasts even when the overlay captures the pointer.
    const bool underOverlay = Input::PointerCaptured() && !pressed_;
    Graphic* hit = tracking && !underOverlay ? Raycast(pos) : nullptr;
    pointerOverUi_ = hit != nullptr;
    Node* target = hit ? hit->GetNode() : nullptr;

    PointerEventData e;
    e.position = pos;
    e.delta = pos - lastPosition_;
    e.pressPosition = pressPosition_;
    e.pressed = pressed_;
    e.dragging = dragging_;
    // Runs before the press is handled, so a node gets enter before down.
    Hover(target, e);

    if (pressedNow) {
        pressPosition_ = pos;
        pressTime_ = Time::UnscaledTimeSinceStart();
        dragging_ = false;
        Node* down = FindHandler<PointerDownHandler>(target);
        clickTarget_ = FindHandler<PointerClickHandler>(target);
        // A node that listens only for clicks still counts as pressed, though no down is sent.
        pressed_ = down ? down : clickTarget_;
        dragTarget_ = FindHandler<DragHandler>(target);
        e.pressPosition = pos;
        e.pressed = pressed_;
        // A press on empty space, or on nothing selectable, clears the selection.
        SetSelected(FindHandler<Selectable>(target));
        Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    }
    e.pressDuration = Time::UnscaledTimeSinceStart() - pressTime_;

    // The release frame is included, so a quick flick that crosses the threshold as it lifts still
    // gets begin, drag and end.
    if ((held || releasedNow) && dragTarget_) {
        // Measured in a straight line from the press: with the threshold at 10, a move of (6, 8)
        // just starts a drag.
        if (!dragging_ && glm::distance(pos, pressPosition_) >= dragThreshold_) {
            dragging_ = true;
            e.dragging = true;
            // Dragging something other than what was pressed cancels the press.
            if (pressed_ && pressed_ != dragTarget_) {
                Send<PointerUpHandler>(pressed_, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                // With both cleared, the release below sends neither a second up nor a click.
                pressed_ = nullptr;
                clickTarget_ = nullptr;
            }
            Send<DragHandler>(dragTarget_, [&](DragHandler& h) { h.OnBeginDrag(e); });
        }
        // A pointer held still sends no OnDrag.
        if (dragging_ && e.delta != Vec2(0))
            Send<DragHandler>(dragTarget_, [&](DragHandler& h) { h.OnDrag(e); });
    }

    if (releasedNow) {
        Node* clickNow = FindHandler<PointerClickHandler>(target);
        Node* up = pressed_;
        // A click needs the same handler node at press and release: pressing A and letting go over
        // B gives A an up and no click. A node that handles both clicks and drags still gets its
        // click after being dragged, if the pointer ends over it.
        Node* click = clickTarget_ && clickTarget_ == clickNow ? clickTarget_ : nullptr;
        Send<PointerUpHandler>(up, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        Send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
        if (dragging_) Send<DragHandler>(dragTarget_, [&](DragHandler& h) { h.OnEndDrag(e); });
        pressed_ = clickTarget_ = dragTarget_ = nullptr;
        dragging_ = false;
        // With touch, a lifted finger leaves whatever it was over.
        if (touch) Hover(nullptr, e);
    }
    // Must come last: the delta and the mouse-movement test above compare with the previous
    // frame's position.
    lastPosition_ = pos;
}

void InputDispatcher::ReleaseAll() {
    PointerEventData e;
    e.position = lastPosition_;
    e.pressPosition = pressPosition_;
    e.pressed = pressed_;
    // Handlers get a closing up and end-drag but no click, at the last processed position. The
    // selection is kept.
    if (pressed_) Send<PointerUpHandler>(pressed_, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    if (dragging_ && dragTarget_)
        Send<DragHandler>(dragTarget_, [&](DragHandler& h) { h.OnEndDrag(e); });
    pressed_ = clickTarget_ = dragTarget_ = nullptr;
    dragging_ = false;
    Hover(nullptr, e);
    pointerOverUi_ = false;
}

void InputDispatcher::Forget(const Node& node) {
    // Drops the pointers without sending events. A new member that holds a node has to be cleared
    // here too.
    std::erase(hoverChain_, &node);
    if (hovered_ == &node) hovered_ = nullptr;
    if (pressed_ == &node) pressed_ = nullptr;
    if (clickTarget_ == &node) clickTarget_ = nullptr;
    if (dragTarget_ == &node) {
        dragTarget_ = nullptr;
        // Cleared along with the target, so no drag goes on without a node to receive it.
        dragging_ = false;
    }
    if (selected_ == &node) selected_ = nullptr;
}

void InputDispatcher::OnEnable() {
    // Starts from the present position, so movement made while disabled does not show up as a jump
    // in the first delta.
    lastPosition_ = Input::PointerPosition();
}

void InputDispatcher::OnDisable() {
    ReleaseAll();
}

}  // namespace ph
