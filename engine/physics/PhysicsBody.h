// PhysicsBody: what the world keeps for one Collider in the simulation: its
// Bullet object and shape, how it moves, and what the node looked like the
// last time the two were in step, so moves by game code can be told apart
// from moves by physics. Internal to engine/physics.
#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ShapeBuilder.h"

namespace ph {

class Collider;
class Node;
class Rigidbody;

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

class PhysicsBody {
public:
    PhysicsBody(Collider& c, Node& n, std::uint32_t serial) : node(&n), collider(&c), id(serial) {}
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
    // The object goes before the shape it points at.
    ~PhysicsBody() { object.reset(); }

    // The Bullet object's owner (the body is found from it through its user pointer).
    static PhysicsBody* Of(const btCollisionObject* bullet) {
        return bullet ? static_cast<PhysicsBody*>(bullet->getUserPointer()) : nullptr;
    }

    bool IsTrigger() const { return trigger; }
    // Moving under the simulation right now (a static collider never is).
    bool Awake() const { return motion != Motion::Static && object->isActive(); }

    // What the per-frame sync reads for every body comes first, together.
    Node* node;
    // The node's PlacementVersion when the two were last brought in step: a
    // body whose node still reads the same is skipped without a look at its
    // matrix.
    std::uint64_t syncedVersion = 0;
    std::unique_ptr<btRigidBody> object;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool awakeThisFrame = false;  // awake at the frame's start or thawed since: written back
    bool pushed = false;          // a kinematic body moved by game code since the last step
    // A dynamic body at rest is frozen on its own, as a static collider,
    // while the rest of its heap still moves; see BulletWorld::FreezeRested.
    bool frozen = false;
    float slowTime = 0;  // seconds it has been below the sleep thresholds
    int layer = 0;
    // The node's world matrix and the body's transform when they were last
    // brought in step (either way).
    Mat4 syncedMatrix{1};
    btTransform syncedTransform = btTransform::getIdentity();

    Collider* collider;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    std::uint32_t id;                // stable while the collider stays in the world
    std::uint32_t slot = 0;          // index in the world's body list
    // Stamp of the last change game code made (moved, rebuilt, refiltered);
    // trigger overlaps of a body unchanged and asleep are not recomputed.
    std::uint32_t changeStamp = 0;
    BuiltShape shape;
    Vec3 bakedScale{1, 1, 1};  // the node scale the shape was built for
};

}  // namespace ph
