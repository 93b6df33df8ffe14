// Collider: the solid or trigger shape of a node in the physics world. It
// joins the world while it is active and enabled and leaves it when it is
// disabled, its node deactivated, or it or its node destroyed. With a
// Rigidbody on the same node it is that body's shape; without one it is a
// static collider that follows its node when game code moves it. A trigger
// does not collide; it reports overlaps to TriggerListener components.
//
// The shape is given in the node's space and, unless `useNodeScale` is off,
// scaled by the node's world (lossy) scale, picked up again whenever that
// changes. A dynamic body turns about the shape's centre of volume.
//
// Only the first Collider of a node with a Rigidbody joins the world; give a
// body several shapes with a compound.
//
// Prefab types: "Collider" with a "shape" field ("box", "sphere", "capsule",
// "convex", "compound"), or "BoxCollider", "SphereCollider",
// "CapsuleCollider", "ConvexCollider", "CompoundCollider" with the shape
// implied. Authored fields (unknown or misplaced ones are an error):
//   every kind:  "isTrigger" (false), "useNodeScale" (true), "friction" (0.6),
//                "bounciness" (0)
//   box:         "size" [x, y, z] (1, 1, 1), "center" [x, y, z] (0, 0, 0)
//   sphere:      "radius" (0.5), "center"
//   capsule:     "radius" (0.5), "height" (2), "axis" ("x", "y" or "z"; "y"), "center"
//   convex:      "points": [[x, y, z], ...] or a flat list of numbers
//   compound:    "parts": [ { "shape": ..., its fields, "position" [x, y, z],
//                             "rotation" [ex, ey, ez] in degrees }, ... ]
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace ph {

class PhysicsBody;
class Rigidbody;

class Collider : public Component {
public:
    // A unit box.
    // Colliders have no per-frame work of their own: the world steps them.
    Collider() { SetReceivesUpdates(false); }
    // `shape` must pass ColliderShape::Check (asserted).
    explicit Collider(ColliderShape shape);
    ~Collider() override;

    const ColliderShape& Shape() const { return shape_; }
    // Replaces the shape; a shape that fails Check is refused and the old
    // one kept.
    Result<void> SetShape(ColliderShape shape);

    // A trigger reports overlaps instead of colliding. May be switched at
    // any time; overlaps begun or ended by the switch are reported.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // Whether the node's world scale scales the shape.
    bool UseNodeScale() const { return useNodeScale_; }
    void SetUseNodeScale(bool use);

    // Surface friction, 0 or more; two touching surfaces combine as the
    // geometric mean of theirs.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    // Bounce, 0 (none) to 1; the two touching surfaces' values multiply.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The Rigidbody this collider is the shape of, or null for a static
    // collider or one not in the world.
    Rigidbody* AttachedRigidbody() const;
    // True while this collider is part of the physics world.
    bool InWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;

    // Applies a changed setting to the body, if there is one.
    void Refresh();

    ColliderShape shape_;
    bool isTrigger_ = false;
    bool useNodeScale_ = true;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    // A fixed kind for the "BoxCollider" style prefab names; "Collider"
    // reads the kind from its "shape" field.
    bool kindFromPrefabType_ = false;
    PhysicsBody* body_ = nullptr;  // set by the world while in it
};

}  // namespace ph
