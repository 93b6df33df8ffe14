/*
 * Keeps a tree of owned nodes consistent while it is reparented, reordered, switched and moved.
 * Setters store local values and mark the subtree dirty; world matrices are rebuilt only when
 * read, parents first. Activity works the other way round: a change is pushed down the tree at
 * once, and the scene is told node by node. Those scene calls can change the tree, so the loops
 * around them use indices and check state again.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ph {

namespace {
// One clock for every node: a version handed out once is never handed out
// again, even to a node made after another was destroyed.
std::uint64_t placementClock = 0;
}  // namespace

Node::Node(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), placementVersion_(++placementClock) {}

Node::~Node() = default;

void Node::SetLayer(int layer) {
    // Debug builds stop here; with asserts compiled out the value is clamped, so 40 becomes 31.
    assert(layer >= 0 && layer < 32 && "layers are 0 to 31");
    layer_ = std::clamp(layer, 0, 31);
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

bool Node::IsChildOf(const Node* other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Node '" + name_ + "': cannot become a child of its own descendant '" +
                   parent->name_ + "'");
        return;
    }
    // World values are read before the move because they are computed through the old parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    // The list must be fetched before parent_ changes, since SiblingList picks it by parent_. The
    // moved-out pointer keeps the node alive while it is in neither list.
    auto& from = SiblingList();
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != from.end());
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    SiblingList().push_back(std::move(self));

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::inverse(parent_->Rotation()) * worldRotation;
            const Vec3 parentScale = parent_->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A parent flattened to
            // 0 on an axis gives 0 instead of a division by zero.
            auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                           divide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local placement is kept, as the world matrix now hangs on another
    // parent. Position() above left this node clean, so the call gets past its early return and
    // stamps a new version.
    MarkPlacementDirty();
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

int Node::SiblingIndex() const {
    auto& list = const_cast<Node*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Rotates only the stretch between the two places, so the other siblings keep their order. In [A,
// B, C, D], moving A to 2 gives [B, C, A, D], and moving D to 1 gives [A, D, B, C].
void Node::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto first = list.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

// Goes down one name at a time and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. Empty parts are skipped, so "A//B"
// equals "A/B", and "/" alone gives null.
Node* Node::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroying_;
    // If this node's state did not change, nothing below it can change either, so the walk ends
    // here.
    if (now == activeInHierarchy_) return;
    // Set before the scene is told, so callbacks already see the new state.
    activeInHierarchy_ = now;
    if (now) {
        scene_->NodeActivated(this);
    } else {
        scene_->NodeDeactivated(this);
    }
    // Index loop: a callback above may add children.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != now) return;  // a callback switched us again
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void Node::Attach(std::unique_ptr<Component> c, bool runLifecycle) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (!runLifecycle || !activeInHierarchy_) return;
    scene_->AwakeIfNeeded(raw);
    // The flags are read after the awake step, which may have disabled the component, switched the
    // node off or begun destroying it.
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroying_) scene_->Activate(raw);
}

void Node::MarkPlacementDirty() {
    // A clean node always has clean ancestors, so a dirty node has dirty
    // descendants and the walk can stop there.
    if (placementDirty_) return;
    placementDirty_ = true;
    // Stamped on the way from clean to dirty only: PlacementVersion cleans
    // the node, so every reading was taken while it was clean, and the next
    // change after a reading always passes here.
    placementVersion_ = ++placementClock;
    for (const auto& child : children_) child->MarkPlacementDirty();
}

void Node::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkPlacementDirty();
}

void Node::SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    MarkPlacementDirty();
}

void Node::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkPlacementDirty();
}

void Node::SetLocalPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    MarkPlacementDirty();
}

// A point is scaled, then rotated, then moved, then taken through the parent. The recursion cleans
// the ancestors first, which keeps the rule MarkPlacementDirty relies on: a clean node has clean
// ancestors.
const Mat4& Node::LocalToWorld() const {
    if (placementDirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
        local = glm::scale(local, localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        placementDirty_ = false;
        inverseValid_ = false;
    }
    return localToWorld_;
}

const Mat4& Node::WorldToLocal() const {
    // Must come before the check below, because rebuilding the matrix clears inverseValid_.
    const Mat4& m = LocalToWorld();
    if (!inverseValid_) {
        worldToLocal_ = glm::inverse(m);
        inverseValid_ = true;
    }
    return worldToLocal_;
}

Vec3 Node::Position() const {
    return Vec3(LocalToWorld()[3]);
}

void Node::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplied up the parent chain on each call, as the cached matrix has scale mixed into it.
Quat Node::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = q for the local rotation.
void Node::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

Vec3 Node::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vec3 Node::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1));
}

Vec3 Node::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}

// Uses the rotation alone, so neither position nor scale affects the result.
Vec3 Node::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}

bool Node::SendMessage(std::string_view method, std::string_view arg) {
    bool handled = false;
    // The size is read again on each pass, so a handler may add components; those are offered the
    // message too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroying_ && c->HandleMessage(method, arg)) handled = true;
    }
    return handled;
}

}  // namespace ph
