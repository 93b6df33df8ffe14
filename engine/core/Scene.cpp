/*
 * Owns the node tree and drives component callbacks from it: Awake and OnEnable when a node or
 * component becomes active, Start from a queue, Update and LateUpdate from a flat list, then
 * OnDisable and OnDestroy on the way out. Callbacks may change the tree or the lists while these
 * are being walked, so the loops go by index, removals during a pass leave null entries, and
 * destroy requests wait in pending lists until RunDestroys. Flags on each component (awoken_,
 * live_, started_, queuedForStart_, destroying_, destroyed_) keep a step from running twice and
 * must change together with the lists.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace ph {

Scene::Scene() = default;

// Tears the tree down while the scene's lists still exist, because OnDisable and OnDestroy reach
// back into them.
Scene::~Scene() {
    DestroyAll();
}

// Ownership goes to the parent's children_ or to roots_; the returned pointer is only borrowed and
// dies with the node. A node made below an inactive parent starts inactive in the hierarchy.
Node* Scene::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> node(new Node(*this, std::move(name)));
    Node* raw = node.get();
    if (parent) {
        assert(&parent->GetScene() == this && "parent belongs to another scene");
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(node));
    } else {
        raw->activeInHierarchy_ = true;
        roots_.push_back(std::move(node));
    }
    return raw;
}

// --- lookup ---------------------------------------------------------------

void Scene::ForEachNode(const std::function<bool(Node*)>& visit) const {
    // Preorder walk with an explicit stack. Pushing in reverse makes the first sibling pop first:
    // with roots A (children A1, A2) and B the order is A, A1, A2, B. An inactive node is skipped
    // together with its subtree, and the walk ends when visit returns false.
    std::vector<Node*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeInHierarchy_) continue;
        if (!visit(n)) return;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

Node* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    const std::size_t slash = nameOrPath.find('/');
    // "Canvas/Top/btnBack" splits into the root name "Canvas" and the rest "Top/btnBack". Root
    // names need not be unique, so when one root has no active match the next root of that name is
    // tried.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots_) {
            if (root->name_ != rootName || !root->activeInHierarchy_) continue;
            Node* hit = root->Find(nameOrPath.substr(slash + 1));
            if (hit && hit->activeInHierarchy_) return hit;
        }
        return nullptr;
    }
    Node* found = nullptr;
    ForEachNode([&](Node* n) {
        if (n->name_ != nameOrPath) return true;
        found = n;
        return false;
    });
    return found;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    Node* found = nullptr;
    ForEachNode([&](Node* n) {
        if (n->tag_ != tag) return true;
        found = n;
        return false;
    });
    return found;
}

std::vector<Node*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> found;
    ForEachNode([&](Node* n) {
        if (n->tag_ == tag) found.push_back(n);
        return true;
    });
    return found;
}

// --- lifecycle plumbing -----------------------------------------------------

void Scene::AwakeIfNeeded(Component* c) {
    // The flag is set before the call, so an Awake that leads back here does not run a second
    // time.
    if (c->awoken_) return;
    c->awoken_ = true;
    c->Awake();
}

void Scene::Activate(Component* c) {
    // All bookkeeping comes before OnEnable, so a callback that disables its own component finds
    // it live and Deactivate can undo the whole step. A component that has already started is not
    // queued for Start again.
    if (c->live_ || c->destroyed_) return;
    c->live_ = true;
    if (c->receivesUpdates_) AddToUpdates(c);
    if (!c->started_ && !c->queuedForStart_) {
        c->queuedForStart_ = true;
        startQueue_.push_back(c);
    }
    c->OnEnable();
}

// The start queue is left alone: RunStarts skips a component that is not live, and one enabled
// again before then still holds its place through queuedForStart_.
void Scene::Deactivate(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    RemoveFromUpdates(c);
    c->OnDisable();
    Engine::NotifyComponentStopped(*c);
}

void Scene::AddToUpdates(Component* c) {
    if (c->inUpdateList_) return;
    c->inUpdateList_ = true;
    // The slot remembers the index in updateList_, so removal needs no search. CompactUpdateList
    // must rewrite it whenever entries move.
    c->updateSlot_ = static_cast<std::uint32_t>(updateList_.size());
    updateList_.push_back(c);
}

void Scene::RemoveFromUpdates(Component* c) {
    if (!c->inUpdateList_) return;
    c->inUpdateList_ = false;
    // The entry becomes null instead of being erased, which keeps the other slots and a running
    // update pass valid. Outside a pass the list is compacted once there are more than 64 holes
    // and they make up over half of it: 65 holes in 129 entries trigger it, 65 in 130 do not.
    updateList_[c->updateSlot_] = nullptr;
    ++updateHoles_;
    if (!iteratingUpdates_ && updateHoles_ > 64 && updateHoles_ * 2 > updateList_.size())
        CompactUpdateList();
}

void Component::SetReceivesUpdates(bool receives) {
    if (receivesUpdates_ == receives) return;
    receivesUpdates_ = receives;
    // For a component that is not live only the flag changes; Activate reads it later.
    if (!live_) return;
    if (receives)
        node_->scene_->AddToUpdates(this);
    else
        node_->scene_->RemoveFromUpdates(this);
}

// Shifts the remaining entries down in order and renews their slots: [A, null, B] becomes [A, B]
// and B moves from slot 2 to 1. Writing never overtakes reading because j is at most the index
// being read. Must not run during an update pass, whose indexes would then be off.
void Scene::CompactUpdateList() {
    std::size_t j = 0;
    for (Component* c : updateList_) {
        if (!c) continue;
        c->updateSlot_ = static_cast<std::uint32_t>(j);
        updateList_[j++] = c;
    }
    updateList_.resize(j);
    updateHoles_ = 0;
}

void Scene::NodeActivated(Node* n) {
    // The size is read again on each round because a callback may add components.
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
        if (!n->activeInHierarchy_) return;  // a callback switched the node off again
        Component* c = n->components_[i].get();
        if (c->destroying_) continue;
        AwakeIfNeeded(c);
        // Checked after Awake, which may have disabled the component or switched the node off. A
        // disabled component still gets its Awake here, but no OnEnable.
        if (c->enabled_ && n->activeInHierarchy_) Activate(c);
    }
}

void Scene::NodeDeactivated(Node* n) {
    for (std::size_t i = 0; i < n->components_.size(); ++i) Deactivate(n->components_[i].get());
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node only enabled_ is stored, and NodeActivated acts on it once the node
    // becomes active. A component marked for destruction is not woken again.
    if (!node_ || !node_->activeInHierarchy_ || destroying_) return;
    if (enabled) {
        node_->scene_->AwakeIfNeeded(this);
        node_->scene_->Activate(this);
    } else {
        node_->scene_->Deactivate(this);
    }
}

// --- frame steps ------------------------------------------------------------

void Scene::RunStarts() {
    // Index loop: components enabled by a Start join the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Null marks a component destroyed while it was queued.
        if (!c) continue;
        // Cleared even when Start is not run, so a component that was disabled meanwhile can be
        // queued again by its next Activate.
        c->queuedForStart_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

void Scene::RunUpdates() {
    iteratingUpdates_ = true;
    // Components enabled during the pass wait for their Start next frame.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index at each step: a callback may null a later entry, or grow the vector and
        // move its storage.
        Component* c = updateList_[i];
        if (c && c->started_) c->Update();
    }
    iteratingUpdates_ = false;
    // Holes made during the pass are closed only now, when no index into the list is in use.
    if (updateHoles_) CompactUpdateList();
}

void Scene::RunLateUpdates() {
    iteratingUpdates_ = true;
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) c->LateUpdate();
    }
    iteratingUpdates_ = false;
    if (updateHoles_) CompactUpdateList();
}

// --- destruction ------------------------------------------------------------

void Scene::Destroy(Node* node, float delaySeconds) {
    // A waiting node is not marked as destroying_, since DestroyNow sets that flag, so repeated
    // requests are matched in pendingNodes_. The earlier moment wins: asked at 10 s with a delay
    // of 5 and at 12 s with a delay of 1, the node goes at 13 s, not 15.
    if (!node || node->destroying_) return;
    const float at = Time::TimeSinceStart() + std::max(0.0f, delaySeconds);
    for (PendingDestroy& p : pendingNodes_)
        if (p.node == node) {
            p.atTime = std::min(p.atTime, at);
            return;
        }
    pendingNodes_.push_back({node, at});
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    // Set at once rather than at the end of the frame; it also stops a second request from queuing
    // the component twice.
    component->destroying_ = true;
    pendingComponents_.push_back(component);
}

void Scene::DestroyImmediate(Node* node) {
    if (node) DestroyNow(node);
}

void Scene::RunDestroys(float scaledTime) {
    lastScaledTime_ = scaledTime;
    if (!pendingComponents_.empty()) {
        std::vector<Component*> components;
        // Swapped out first, so component requests made by the callbacks land in the emptied list
        // and wait for the next call.
        components.swap(pendingComponents_);
        for (Component* c : components) DestroyComponentNow(c);
    }
    if (pendingNodes_.empty()) return;

    std::vector<Node*> due;
    // Splits the list in one pass: due nodes are copied out, the others slide forward in order,
    // and the leftover tail is erased.
    auto keep = pendingNodes_.begin();
    for (auto& p : pendingNodes_) {
        if (p.atTime <= scaledTime)
            due.push_back(p.node);
        else
            *keep++ = p;
    }
    pendingNodes_.erase(keep, pendingNodes_.end());
    if (due.empty()) return;

    // A node whose ancestor is also due goes with that ancestor.
    const std::unordered_set<Node*> dueSet(due.begin(), due.end());
    // Destroying the ancestor frees the node below it, so handling both would use a dead pointer.
    std::vector<Node*> tops;
    for (Node* n : due) {
        bool covered = false;
        for (Node* a = n->parent_; a && !covered; a = a->parent_) covered = dueSet.count(a) > 0;
        if (!covered) tops.push_back(n);
    }
    for (Node* n : tops) DestroyNow(n);
}

// Goes from parent to children. OnDisable runs while its node still counts as active, because the
// flag is cleared afterwards.
void Scene::DisableTree(Node* node) {
    if (node->activeInHierarchy_) {
        NodeDeactivated(node);
        node->activeInHierarchy_ = false;
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i) DisableTree(node->children_[i].get());
}

void Scene::CallOnDestroyTree(Node* node) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
        Component* c = node->components_[i].get();
        if (c->destroyed_) continue;
        // The component is about to be freed, so no list may keep a pointer to it. The start queue
        // gets a null instead of an erase, since RunStarts may be walking it by index.
        if (c->destroying_) {
            auto it = std::find(pendingComponents_.begin(), pendingComponents_.end(), c);
            if (it != pendingComponents_.end()) pendingComponents_.erase(it);
        }
        if (c->queuedForStart_)
            std::replace(startQueue_.begin(), startQueue_.end(), c,
                         static_cast<Component*>(nullptr));
        c->destroying_ = true;
        c->destroyed_ = true;
        // A component that never had its Awake gets no OnDestroy either.
        if (c->awoken_) c->OnDestroy();
        Engine::NotifyComponentStopped(*c);
    }
    Engine::NotifyNodeDestroyed(*node);
    for (std::size_t i = 0; i < node->children_.size(); ++i)
        CallOnDestroyTree(node->children_[i].get());
}

void Scene::DestroyNow(Node* node) {
    // Mark the whole tree first so callbacks below see it as going.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroying_ = true;
        for (auto& child : n->children_) stack.push_back(child.get());
    }
    DisableTree(node);
    CallOnDestroyTree(node);

    // Must come before the node is freed, because the test follows the pointers of the waiting
    // nodes.
    if (!pendingNodes_.empty())
        std::erase_if(pendingNodes_,
                      [node](const PendingDestroy& p) { return p.node->IsChildOf(node); });

    auto& list = node->SiblingList();
    auto it =
        std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
    assert(it != list.end());
    // The node leaves its sibling list before it is freed at the end of the function, so the list
    // holds no dead entry by then.
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Comes first, so a live component gets OnDisable before OnDestroy.
    Deactivate(c);
    if (c->queuedForStart_)
        std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
    c->destroying_ = true;
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    Engine::NotifyComponentStopped(*c);
    auto& list = c->node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    assert(it != list.end());
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void Scene::KeepAcrossLoads(Node* node) {
    if (!node) return;
    // LoadScene looks at the flag on roots only, so a node left under a parent would go with it.
    if (node->parent_) node->SetParent(nullptr, true);
    node->keepAcrossLoads_ = true;
}

void Scene::LoadScene() {
    // Collected first, because DestroyNow erases from roots_ and would upset a loop over it.
    std::vector<Node*> doomed;
    for (const auto& root : roots_)
        if (!root->keepAcrossLoads_) doomed.push_back(root.get());
    for (Node* n : doomed) DestroyNow(n);
}

void Scene::DestroyAll() {
    // OnDestroy may make new nodes; keep going until none are left, with a
    // bound so a callback that always makes one cannot hang the reset.
    for (int guard = 0; !roots_.empty() && guard < 1000000; ++guard)
        DestroyNow(roots_.back().get());
    pendingNodes_.clear();
    pendingComponents_.clear();
    startQueue_.clear();
}

}  // namespace ph
