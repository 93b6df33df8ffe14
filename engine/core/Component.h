// Component: a piece of behaviour attached to a Node. The scene drives the
// lifecycle; every callback respects the node's active-in-hierarchy state and
// the component's own enabled switch.
//
// Order for one component:
//   Awake        once, when it is first part of an active hierarchy
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (on the next frame's start step)
//   Update       every frame while active and enabled
//   LateUpdate   every frame while active and enabled, after all Updates
//   OnDisable    each time it stops being active and enabled (and before destroy)
//   OnDestroy    once, when it or its node is destroyed, if it was ever awoken
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Result.h"

namespace ph {

class Node;
class Scene;
class PrefabFields;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The node this component is attached to; never null while it exists.
    Node* GetNode() const { return node_; }

    // The component's own switch; a disabled component gets no Update and no
    // routines, but stays attached.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Enabled and its node active in the hierarchy: what the frame checks.
    bool IsActiveAndEnabled() const { return live_; }

    // True once Destroy has been asked for this component or its node.
    bool IsDestroying() const { return destroying_; }

    // The first component of type T on the same node, or null.
    template <typename T>
    T* GetComponent() const;

protected:
    // Components whose Update and LateUpdate do nothing (physics bodies,
    // renderers, pooled sources) say so, and the frame skips them. Start
    // still runs. May be called at any time, typically in the constructor.
    void SetReceivesUpdates(bool receives);
    bool ReceivesUpdates() const { return receivesUpdates_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A named message with one text argument (host callbacks, animation
    // events). Returns true when this component handles `method`.
    virtual bool HandleMessage(std::string_view method, std::string_view arg) {
        (void)method;
        (void)arg;
        return false;
    }

    // Reads the authored fields of a prefab. Called after the whole tree is
    // built and before Awake, so node and component references resolve.
    virtual Result<void> ReadFields(const PrefabFields& fields) {
        (void)fields;
        return {};
    }

private:
    friend class Node;
    friend class Scene;
    friend class Prefab;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool queuedForStart_ = false;
    bool receivesUpdates_ = true;
    bool inUpdateList_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    std::uint32_t updateSlot_ = 0;  // index in the scene's update list while live
};

}  // namespace ph
