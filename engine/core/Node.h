// Node: one object of the scene graph. It has a name, a tag, a layer, an
// active switch, a placement (local position, rotation, scale) relative to its
// parent, ordered children and components. A node owns its children and its
// components; everything else refers to it by raw pointer and must not outlive
// the scene. Nodes are made by Scene::CreateNode or by instantiating a prefab,
// and go away through Scene::Destroy.
//
// Sections: hierarchy, activity, placement, components, messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ph {

class Scene;

class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // --- identity -----------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Tag text used by Scene::FindWithTag; empty means untagged.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics and ray-cast layer, 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // The scene this node belongs to.
    Scene& GetScene() const { return *scene_; }
    // True once Destroy has been asked for this node or an ancestor.
    bool IsDestroying() const { return destroying_; }

    // --- hierarchy ----------------------------------------------------------
    // Parent node, or null for a root of the scene.
    Node* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    // The i-th child in sibling order; i < ChildCount().
    Node* Child(std::size_t i) const { return children_[i].get(); }
    // Reparents this node; null makes it a root. With `worldPositionStays` the
    // world placement is kept, otherwise the local placement is. It goes last
    // among its new siblings. Making a node its own descendant is refused.
    void SetParent(Node* parent, bool worldPositionStays = true);
    // Position among its siblings (or among the scene's roots).
    int SiblingIndex() const;
    // Moves it among its siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a descendant by slash-separated path of
    // names ("Panel/Buttons/btnStart"). Inactive nodes are found too. Null if
    // there is none.
    Node* Find(std::string_view path) const;
    // True when this node is `other` or lies below it.
    bool IsChildOf(const Node* other) const;

    // --- activity -----------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Switches the node on or off; components below receive OnEnable or
    // OnDisable right away.
    void SetActive(bool active);

    // --- placement ----------------------------------------------------------
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    // Local rotation as Euler angles in degrees, each in [0, 360).
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    // World scale, ignoring any shear from rotated non-uniform parents.
    Vec3 LossyScale() const;
    // Sets local position, rotation and scale in one step.
    void SetLocalPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale);

    // Matrix from this node's space to world space; cached until a placement
    // of it or an ancestor changes.
    const Mat4& LocalToWorld() const;
    // Inverse of LocalToWorld, cached the same way.
    const Mat4& WorldToLocal() const;
    // A number that grows whenever LocalToWorld may have changed: a new
    // local placement, a new parent, or either of those on an ancestor. Two
    // equal readings mean the placement stayed put in between, so whatever
    // mirrors nodes elsewhere (physics bodies, draw lists) can skip them
    // without comparing matrices. Never equal across two different nodes'
    // changes; never reset.
    std::uint64_t PlacementVersion() const {
        if (placementDirty_) LocalToWorld();
        return placementVersion_;
    }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }

    // --- components ---------------------------------------------------------
    // Attaches a new T (constructed from args). Awake runs at once if the node
    // is active in the hierarchy (else when it first becomes so), then OnEnable.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // The first component of type T (or derived from T) not being destroyed;
    // null if none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Appends every component of type T on this node to `out`.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // The first T on this node or below, depth first in sibling order. Only
    // active nodes are searched unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The first T on this node or an ancestor.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t i) const { return components_[i].get(); }

    // --- messages -----------------------------------------------------------
    // Offers a named message to every component of this node (active or not,
    // as host callbacks are); true if one handled it.
    bool SendMessage(std::string_view method, std::string_view arg = {});

private:
    friend class Scene;
    friend class Prefab;
    friend class Component;

    Node(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> c, bool runLifecycle);
    void MarkPlacementDirty();
    void UpdateActiveInHierarchy(bool parentActive);
    std::vector<std::unique_ptr<Node>>& SiblingList();

    Scene* scene_;
    Node* parent_ = nullptr;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the scene when attached
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    // Beside the layer: what a per-frame sync reads of every node sits together.
    mutable bool placementDirty_ = true;
    std::uint64_t placementVersion_;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 localToWorld_{1};
    mutable Mat4 worldToLocal_{1};
    mutable bool inverseValid_ = false;

    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

}  // namespace ph
