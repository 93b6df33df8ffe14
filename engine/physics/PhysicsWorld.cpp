/*
 * Connects the static physics interface to one BulletWorld and drives it from the engine's frame.
 * Settings and ray casts go through Bullet, which creates the simulation on demand; counts,
 * SyncTransforms and the frame callbacks work only with one that exists. Reset drops the
 * simulation, and the next call that needs it builds a fresh one.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ph {

PhysicsWorld::PhysicsWorld() = default;
// Defaulted here because deleting through the unique_ptr needs the full BulletWorld type, which
// the header only forward-declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: the scene is torn down at exit after function
    // statics made later than the engine's, and its colliders still call here.
    static PhysicsWorld* instance = [] {
        auto* world = new PhysicsWorld();
        Engine::Install(*world);
        return world;
    }();
    return *instance;
}

BulletWorld& PhysicsWorld::Bullet() {
    PhysicsWorld& self = Instance();
    // Checked on every call rather than once, since Reset can empty the pointer at any time; a
    // reference kept across a Reset would dangle.
    if (!self.bullet_) self.bullet_ = std::make_unique<BulletWorld>();
    return *self.bullet_;
}

// Still installs the service through Instance, but leaves the simulation unmade.
BulletWorld* PhysicsWorld::BulletIfAny() {
    return Instance().bullet_.get();
}

Vec3 PhysicsWorld::Gravity() {
    return Bullet().Gravity();
}
void PhysicsWorld::SetGravity(const Vec3& gravity) {
    Bullet().SetGravity(gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool includeTriggers) {
    return Bullet().Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

bool PhysicsWorld::LayersCollide(int a, int b) {
    return Bullet().LayersCollide(a, b);
}
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    Bullet().SetLayersCollide(a, b, collide);
}

int PhysicsWorld::MaxSubSteps() {
    return Bullet().MaxSubSteps();
}
void PhysicsWorld::SetMaxSubSteps(int steps) {
    Bullet().SetMaxSubSteps(steps);
}

float PhysicsWorld::SleepLinearThreshold() {
    return Bullet().SleepLinear();
}
float PhysicsWorld::SleepAngularThreshold() {
    return Bullet().SleepAngular();
}
float PhysicsWorld::SleepTime() {
    return Bullet().SleepTime();
}
void PhysicsWorld::SetSleepThresholds(float linear, float angular) {
    Bullet().SetSleepThresholds(linear, angular);
}
void PhysicsWorld::SetSleepTime(float seconds) {
    Bullet().SetSleepTime(seconds);
}

void PhysicsWorld::SyncTransforms() {
    if (BulletWorld* world = BulletIfAny()) world->SyncFromNodes();
}

void PhysicsWorld::RegisterComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<Collider>("Collider");
    auto withKind = [](ShapeKind kind) {
        // The kind is captured by value because the registry calls the factory after withKind has
        // returned.
        return [kind] {
            auto collider = std::make_unique<Collider>();
            collider->shape_.kind = kind;
            collider->kindFromPrefabType_ = true;
            // The explicit conversion makes the factory's return type a pointer to Component
            // instead of Collider.
            return std::unique_ptr<Component>(std::move(collider));
        };
    };
    ComponentRegistry::Add("BoxCollider", withKind(ShapeKind::Box));
    ComponentRegistry::Add("SphereCollider", withKind(ShapeKind::Sphere));
    ComponentRegistry::Add("CapsuleCollider", withKind(ShapeKind::Capsule));
    ComponentRegistry::Add("ConvexCollider", withKind(ShapeKind::ConvexHull));
    ComponentRegistry::Add("CompoundCollider", withKind(ShapeKind::Compound));
}

std::size_t PhysicsWorld::BodyCount() {
    const BulletWorld* world = BulletIfAny();
    return world ? world->BodyCount() : 0;
}

std::size_t PhysicsWorld::AwakeBodyCount() {
    const BulletWorld* world = BulletIfAny();
    return world ? world->AwakeBodyCount() : 0;
}

void PhysicsWorld::Step(FramePhase phase) {
    // Other phases are ignored, and a game without a simulation pays only for this test.
    if (phase != FramePhase::Physics || !bullet_) return;
    bullet_->Advance(Time::DeltaTime(), Time::FixedDeltaTime());
}

void PhysicsWorld::Reset() {
    bullet_.reset();
    // The names live in a static table outside the simulation, so freeing the simulation does not
    // clear them.
    LayerMask::ResetNames();
}

void PhysicsWorld::NodeDestroyed(Node& node) {
    if (bullet_) bullet_->NodeDestroyed(node);
}

}  // namespace ph
