// TriggerListener: a mix-in for components that want to hear about trigger
// contacts of their node. When a trigger collider and another collider start
// or stop overlapping, every listener component on either node is told,
// naming the node on the other side.
//
// Events are delivered once per frame, after the frame's fixed steps. An
// object that leaves physics while inside a trigger (deactivated, collider
// removed or destroyed) reports its exit too, in the next delivery; if its
// node is destroyed before then, the exit is delivered just before the node
// goes, so `other` is always a live node. A node that is switched off or
// being destroyed hears nothing.
#pragma once

namespace ph {

class Node;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    // `other` started overlapping this node's trigger, or this node's
    // collider started overlapping the trigger on `other`.
    virtual void OnTriggerEnter(Node& other) { (void)other; }
    // The overlap reported by OnTriggerEnter ended.
    virtual void OnTriggerExit(Node& other) { (void)other; }

protected:
    TriggerListener() = default;
    TriggerListener(const TriggerListener&) = default;
    TriggerListener& operator=(const TriggerListener&) = default;
};

}  // namespace ph
