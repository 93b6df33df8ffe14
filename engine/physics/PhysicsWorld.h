// PhysicsWorld: the frame service that runs rigid-body physics. It installs
// itself the first time a collider joins or a setting is touched, and in the
// Physics step of every frame (step 4):
//   1. pushes into the simulation what game code moved since the last frame:
//      kinematic bodies and static colliders follow their nodes, and a
//      dynamic body whose node was moved, reparented or rescaled is put
//      there (keeping its velocity);
//   2. runs as many fixed steps of Time::FixedDeltaTime as the scaled frame
//      time has accumulated (none while the time scale is 0), at most
//      MaxSubSteps; time beyond that is dropped, so a stall slows the game
//      down instead of piling up work;
//   3. after each fixed step, finds the trigger overlaps that began or ended,
//      then lets bodies that have come to rest fall asleep;
//   4. writes the world position and rotation of every awake dynamic body
//      to its node (sleeping bodies cost nothing here);
//   5. delivers the trigger events of the frame to TriggerListener components.
//
// Sleep: a dynamic body slower than the sleep thresholds for the sleep time
// falls asleep on its own and holds still as a fixed support, even while the
// rest of its heap still moves (a few items rolling do not keep a hundred
// resting ones awake). Something moving that touches it, a collider removed
// or moved next to it, or game code steering it wakes it. A settled heap
// costs almost nothing per step.
//
// Surfaces: friction of two touching colliders combines as the geometric
// mean of theirs, bounciness as the product.
//
// Layers: a node's Layer() picks its collision layer; the collision matrix
// says which pairs of layers collide (all of them at first). A trigger
// reports a collider when their layers collide and at least one of the two
// has a Rigidbody.
//
// Everything here is for the main thread. Engine::Reset frees every body
// and restores the defaults below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace ph {

class BulletWorld;

class PhysicsWorld final : public FrameSystem {
public:
    // Gravity in world units per second squared; default (0, -9.81, 0).
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    // Multiplies the gravity vector (the boot doubles it).
    static void ScaleGravity(float factor) { SetGravity(Gravity() * factor); }

    // The nearest collider hit by the ray from `origin` along `direction`
    // (need not be unit length) within `maxDistance`, on a layer of
    // `layerMask`. Triggers are skipped unless `includeTriggers`. Node moves
    // made since the last frame are taken into account. Empty when nothing
    // is hit or `direction` is zero.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = Unlimited,
                                             std::uint32_t layerMask = LayerMask::All,
                                             bool includeTriggers = false);

    // Whether colliders on layers `a` and `b` (0 to 31) collide and report
    // trigger overlaps; every pair does by default.
    static bool LayersCollide(int a, int b);
    static void SetLayersCollide(int a, int b, bool collide);

    // Fixed steps one frame may run at most (1 or more; default 8).
    static int MaxSubSteps();
    static void SetMaxSubSteps(int steps);

    // A body falls asleep after its linear speed (units/s) and angular speed
    // (rad/s) have stayed below these for SleepTime seconds; a sleeping body
    // costs next to nothing until woken. Defaults 0.5, 0.6 and 0.5 s. A sleep
    // time of 0 switches sleep off; others are at least 0.1 s.
    static float SleepLinearThreshold();
    static float SleepAngularThreshold();
    static float SleepTime();
    static void SetSleepThresholds(float linear, float angular);
    static void SetSleepTime(float seconds);

    // Pushes node moves into the simulation now rather than at the next
    // Physics step (Raycast does this itself).
    static void SyncTransforms();

    // Registers "Rigidbody", "Collider" and the per-shape collider types
    // ("BoxCollider", ...) with ComponentRegistry, so prefabs can carry them
    // (fields in Rigidbody.h and Collider.h). Call once at start; again is
    // harmless.
    static void RegisterComponents();

    // Colliders in the world, and the dynamic bodies among them not asleep.
    static std::size_t BodyCount();
    static std::size_t AwakeBodyCount();

    // --- FrameSystem (called by Engine) -------------------------------------
    // The Physics step of the frame, in the order written above.
    void Step(FramePhase phase) override;
    // Frees every body and restores gravity, layers and settings.
    void Reset() override;
    // Sends the node's pending trigger events before it is freed.
    void NodeDestroyed(Node& node) override;

private:
    friend class Collider;
    friend class LayerMask;
    friend class Rigidbody;

    // The service, installed in the frame; it is never destroyed, so bodies
    // that go away while the program exits still find it.
    static PhysicsWorld& Instance();
    // The simulation, made on first use.
    static BulletWorld& Bullet();
    // The simulation if one exists, else null.
    static BulletWorld* BulletIfAny();

    PhysicsWorld();
    ~PhysicsWorld() override;

    std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace ph
