// Scene: the root nodes of the running game and the per-frame lists that drive
// component lifecycles (who is live, who still needs Start, what is to be
// destroyed). There is one scene, reached through Engine::GetScene().
//
// Structural changes asked for during a frame are deferred: Destroy takes
// effect at the end of the frame (step 11 of Engine::Frame), so a callback
// may destroy its own node safely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace ph {

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Makes a new active node, as a root or as the last child of `parent`.
    Node* CreateNode(std::string name, Node* parent = nullptr);

    std::size_t RootCount() const { return roots_.size(); }
    Node* Root(std::size_t i) const { return roots_[i].get(); }

    // The first active node with this name, depth first over the roots; a
    // slash-separated path starts at a root ("Canvas/Top/btnBack").
    Node* Find(std::string_view nameOrPath) const;
    // The first active node with this tag, or null.
    Node* FindWithTag(std::string_view tag) const;
    // Every active node with this tag, in depth-first order.
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;

    // Destroys `node` and everything below it at the end of this frame, or
    // after `delaySeconds` of scaled time. Safe from any callback; asking
    // twice keeps the earliest moment.
    void Destroy(Node* node, float delaySeconds = 0);
    // Removes one component at the end of this frame; from now on
    // GetComponent no longer finds it.
    void Destroy(Component* component);
    // Destroys at once. Not for use inside a callback of what it destroys.
    void DestroyImmediate(Node* node);

    // Marks a root node to survive LoadScene (the node is made a root).
    void KeepAcrossLoads(Node* node);
    // Destroys every root not kept across loads, at once: the scene change.
    void LoadScene();

    // Number of components currently receiving Update (for tools and tests);
    // live components that opted out of updates are not counted.
    std::size_t LiveComponentCount() const { return updateList_.size() - updateHoles_; }

private:
    friend class Node;
    friend class Component;
    friend class Engine;
    friend class Prefab;

    // Lifecycle plumbing used by Node and Component.
    void Activate(Component* c);
    void AddToUpdates(Component* c);
    void RemoveFromUpdates(Component* c);
    void Deactivate(Component* c);
    void AwakeIfNeeded(Component* c);
    void NodeActivated(Node* n);
    void NodeDeactivated(Node* n);

    // Frame steps, called by Engine::Frame in its order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys(float scaledTime);

    void DestroyAll();
    void DestroyNow(Node* node);
    void DestroyComponentNow(Component* c);
    void DisableTree(Node* node);
    void CallOnDestroyTree(Node* node);
    void CompactUpdateList();
    void ForEachNode(const std::function<bool(Node*)>& visit) const;

    std::vector<std::unique_ptr<Node>> roots_;

    std::vector<Component*> updateList_;  // live components, null where removed
    std::size_t updateHoles_ = 0;
    bool iteratingUpdates_ = false;
    std::vector<Component*> startQueue_;

    struct PendingDestroy {
        Node* node;
        float atTime;
    };
    std::vector<PendingDestroy> pendingNodes_;
    std::vector<Component*> pendingComponents_;
    float lastScaledTime_ = 0;
};

}  // namespace ph
