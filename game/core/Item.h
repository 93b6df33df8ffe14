// Item: the component on every collectible object in play. It carries the
// object's table record and drives its physics body and its tweened moves:
// falling in from the bag, lifting when touched, following the finger, being
// tossed towards the result area, flying into a result slot, being thrown
// back into the heap, merging and disappearing. The item manager decides
// when; the motion itself is here, with its tunables read from GameConfig on
// every use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/ItemInfo.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Collider;
class MeshRenderer;
class Node;
class Rigidbody;
}  // namespace ph

class ItemManager;

// Lives on the root node of an item; the item's model (mesh, collider, body)
// sits on that node, on the physics layer "Item". States: resting in the heap
// (gravity on, solid), held (gravity off, solid, raised and enlarged), flying
// into the result area (trigger, tweened, IsMoving), resting in a slot
// (trigger, gravity off), thrown back (gravity on, solid), merged (physics
// removed, slid to the middle, shrunk) and finally destroyed by Release.
class Item : public OptimizedComponent, public ph::TriggerListener {
public:
    // The name of the trigger volume of the result area.
    static constexpr const char* ResultsName = "Results";

    // --- members ------------------------------------------------------------
    // The item's own node, taken at Init.
    ph::Node* tr = nullptr;
    // The physics body on the item's node; null once ReleasePhysics ran.
    ph::Rigidbody* itemBody = nullptr;
    // The first collider on the node or below it; null once ReleasePhysics ran.
    ph::Collider* itemCollider = nullptr;
    // The renderers found below the item; kept, not used. The engine has no
    // skinned renderers, so that list stays empty.
    std::vector<ph::MeshRenderer*> meshRenderers;
    std::vector<ph::MeshRenderer*> skinnedMeshRenderers;
    // The item's own copy of its table record.
    XlsxInfo::ItemInfo itemInfo;
    // Seconds of the select and unselect scale tweens.
    float scaleDuration = 0.2f;
    // Called once by the item manager when this item arrives in the result
    // area, then cleared (the hint uses it).
    std::function<void()> OnMoveToResultEndAction;
    // The component references have been looked up.
    bool initComponent = false;
    // How much the current touch has dragged the item; below 10 it is a tap.
    std::int32_t moveCount = 0;
    // The manager that owns this item and hears its trigger contacts; set by
    // the manager when it creates the item.
    ItemManager* itemManager = nullptr;

    // True while the item flies into a result slot or the middle.
    bool IsMoving() const { return isMoving_; }
    // The item's table id.
    std::int32_t Id() const { return itemInfo.id; }

    // --- operations -----------------------------------------------------------
    // Keeps a copy of the record, takes the node, sets scale 1 and looks the
    // parts up (once per object).
    void Init(const XlsxInfo::ItemInfo& info);
    // Starts the fall from the bag: the body gets `velocity`.
    void Drop(const ph::Vec3& velocity);
    // The finger touches the item: it grows to 1.2 and rises to
    // ItemSelectHeight, gravity off, solid.
    void OnSelect();
    // Every frame the finger holds the item: it is pulled towards the scene
    // point under the finger at ItemSelectHeight.
    void OnMove();
    // The finger lets go outside the result area: a tap tosses the item
    // towards the result area, a drag lets it fall.
    void OnUnselect();
    // Flies into `target` (a result slot or the middle): the node becomes
    // target's child, the body stops and turns trigger, and position,
    // rotation and scale are tweened to the record's slot placement over the
    // distance divided by `speed`. `onMoveEnd` is called with this item when
    // the position tween ends. Returns the flight's duration. `isSame` is not
    // used.
    float MoveToResultContent(ph::Node* target, std::function<void(Item*)> onMoveEnd, float speed,
                              bool isSame);
    // Slides to the world position of `target` in `duration`; then
    // `onMergedAction` (if given).
    void MoveToLocalX(std::function<void()> onMergedAction, ph::Node* target, float duration);
    // Removes the physics body and the collider: no more falling, colliding or
    // contacts.
    void ReleasePhysics();
    // Forgets the record and destroys the item's node (at the end of the frame).
    void Release();
    // Back into the heap: gravity on, raised to ItemThrowHeight above its
    // parent, the throw velocity and a random spin, solid, scale back to 1.
    // Running tweens go on and IsMoving is left as it is.
    void ThrowToScene();
    // The left-slot item's pulse when a different item arrives.
    void WrongScale();

protected:
    // Trigger contacts with the volume named "Results" are passed to the
    // item manager; other volumes are ignored.
    void OnTriggerEnter(ph::Node& other) override;
    void OnTriggerExit(ph::Node& other) override;
    void OnDestroy() override;

private:
    void InitComponent();
    // Stops every tween that moves this item's node.
    void KillTweens();

    bool isMoving_ = false;
};
