// BulletWorld: the simulation behind PhysicsWorld. It owns the Bullet
// dynamics world and one PhysicsBody per Collider in it, keeps bodies and
// nodes in step both ways, runs the fixed steps, finds trigger overlaps,
// lets resting bodies sleep one by one (FreezeRested) and answers ray casts.
// Made on first use and destroyed by Engine::Reset.
// Internal to engine/physics: PhysicsWorld, Collider and Rigidbody call it.
//
// Sections: settings, colliders and bodies, the frame, queries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TriggerTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDefaultCollisionConfiguration;

namespace ph {

class SettlingWorld;

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // --- settings -------------------------------------------------------------
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    int MaxSubSteps() const { return maxSubSteps_; }
    void SetMaxSubSteps(int steps);
    float SleepLinear() const { return sleepLinear_; }
    float SleepAngular() const { return sleepAngular_; }
    float SleepTime() const { return sleepTime_; }
    void SetSleepThresholds(float linear, float angular);
    void SetSleepTime(float seconds);

    // --- colliders and bodies -------------------------------------------------
    // A live collider joins the world (refused, with a log line, when its
    // node's Rigidbody already has a body).
    void Attach(Collider& collider);
    // The collider leaves; its Rigidbody keeps the body's velocities.
    void Detach(Collider& collider);
    // The shape, scale or kind of motion changed: the body is made anew in
    // place (same id, trigger overlaps kept, velocities kept).
    void Rebuild(PhysicsBody& body);
    // The trigger switch or the layer changed: the body re-enters the
    // broadphase with its new filter.
    void Refilter(PhysicsBody& body);
    // A Rigidbody came, went or was switched: the collider on its node is
    // rebuilt to match.
    void RigidbodyChanged(Rigidbody& rigidbody);
    // Mass, drag, constraints, gravity switch or velocities of a body's
    // Rigidbody changed.
    void ApplyRigidbody(PhysicsBody& body);
    // Makes a frozen body dynamic again (game code is about to move it, or
    // something moving touched it). Does nothing to one not frozen.
    void Thaw(PhysicsBody& body);

    // --- the frame ------------------------------------------------------------
    // One frame of the Physics step: sync in, fixed steps, sync out, events.
    void Advance(float deltaTime, float fixedDeltaTime);
    // Pushes what game code moved into the simulation.
    void SyncFromNodes();
    // `node` is about to be freed.
    void NodeDestroyed(Node& node) { triggers_.NodeDestroyed(node); }

    // --- queries --------------------------------------------------------------
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers);
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t AwakeBodyCount() const;

private:
    // Which Rigidbody, if any, makes the collider on `node` move.
    static Rigidbody* RigidbodyOf(Node& node);
    // Makes the Bullet object of `body` from its components and adds it.
    void Build(PhysicsBody& body, Rigidbody* rigidbody);
    void AddToWorld(PhysicsBody& body);
    btTransform NodeToBody(const PhysicsBody& body) const;
    void MoveStatic(PhysicsBody& body, const btTransform& to);
    void WakeAround(const btVector3& lo, const btVector3& hi);
    // After each step: overlaps of every trigger, against last step's.
    void RunTriggerTests();
    // After each step: bodies slow for the sleep time freeze.
    void FreezeRested(float step);
    // Inside each step, before the solver: frozen bodies that something
    // moving touches thaw.
    void ThawTouched();
    void Freeze(PhysicsBody& body);
    // Awake and faster than ThawSpeed: enough to thaw what it touches.
    bool Moving(const PhysicsBody& body) const;
    // After the frame's steps: poses of moved dynamic bodies to their nodes.
    void WriteToNodes();
    void ListTrigger(PhysicsBody& body, bool isTrigger);

    // Declared in build order; destroyed in reverse, as Bullet needs.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<SettlingWorld> world_;

    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> triggerBodies_;
    TriggerTracker triggers_;
    std::uint32_t nextId_ = 0;
    std::size_t frozenCount_ = 0;
    // Counts every frozen body made to move again (Build, ApplyRigidbody).
    std::uint32_t unfreezes_ = 0;
    // The last sync found every dynamic body frozen and no kinematic one,
    // when unfreezes_ read quietAt_: until it moves on, nothing can move,
    // so the per-body passes after each step have nothing to do.
    bool quiet_ = false;
    std::uint32_t quietAt_ = 0;
    bool Quiet() const { return quiet_ && unfreezes_ == quietAt_; }
    // Stamp of the coming trigger test; a body changed by game code carries
    // it until that test has run.
    std::uint32_t testStamp_ = 1;
    double accumulator_ = 0;

    Vec3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> collisionMatrix_;
    int maxSubSteps_;
    float sleepLinear_;
    float sleepAngular_;
    float sleepTime_;
};

}  // namespace ph
