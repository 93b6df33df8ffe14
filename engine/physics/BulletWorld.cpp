#include "engine/physics/BulletWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SettlingWorld.h"

namespace ph {

namespace {

// Per-second drag as Bullet's damping: the fraction of velocity lost each
// second, so the slowing does not depend on the step length.
btScalar Damping(float drag) {
    return btScalar(1) - std::exp(-std::max(0.0f, drag));
}

btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
    return {HasConstraint(c, x) ? btScalar(0) : btScalar(1),
            HasConstraint(c, y) ? btScalar(0) : btScalar(1),
            HasConstraint(c, z) ? btScalar(0) : btScalar(1)};
}

// Bit for bit: a matrix the world wrote and the node still holds compares
// equal; any change by game code, however small, does not.
bool SamePlacement(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}

bool SameScale(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    const Vec3 tolerance = 1e-5f * glm::max(glm::abs(a), glm::abs(b)) + 1e-7f;
    return d.x <= tolerance.x && d.y <= tolerance.y && d.z <= tolerance.z;
}

std::string PathOf(const Node& node) {
    std::string path = node.Name();
    for (const Node* n = node.Parent(); n; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

// Candidates of one trigger's overlap test. Bullet offers every collider
// whose bounds touch the trigger's; the filter keeps the pairs that report,
// and reuses last step's answer for pairs where neither side moved.
class TriggerQuery final : public btCollisionWorld::ContactResultCallback {
public:
    TriggerQuery(PhysicsBody& trigger, TriggerTracker& tracker,
                 const std::array<std::uint32_t, 32>& matrix, std::uint32_t stamp)
        : trigger_(trigger), tracker_(tracker), matrix_(matrix), stamp_(stamp) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* other =
            PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!other || other == &trigger_ || other->node == trigger_.node) return false;
        if (!trigger_.rigidbody && !other->rigidbody) return false;
        if ((matrix_[static_cast<std::size_t>(trigger_.layer)] & LayerMask::Bit(other->layer)) == 0)
            return false;
        // Two triggers: the one with the lower id tests the pair.
        if (other->IsTrigger() && other->id < trigger_.id) return false;
        const bool unchanged = !trigger_.Awake() && !other->Awake() &&
                               trigger_.changeStamp != stamp_ && other->changeStamp != stamp_;
        if (unchanged) {
            if (tracker_.WasOverlapping(trigger_, *other)) tracker_.Overlapping(trigger_, *other);
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Points just apart within Bullet's contact margin are not an overlap.
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other = a->getCollisionObject() == trigger_.object.get()
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
        if (PhysicsBody* body = PhysicsBody::Of(other)) tracker_.Overlapping(trigger_, *body);
        return 0;
    }

private:
    PhysicsBody& trigger_;
    TriggerTracker& tracker_;
    const std::array<std::uint32_t, 32>& matrix_;
    std::uint32_t stamp_;
};

class RayQuery final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayQuery(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* body =
            PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body && (mask_ & LayerMask::Bit(body->layer)) != 0 &&
               (triggers_ || !body->IsTrigger());
    }

private:
    std::uint32_t mask_;
    bool triggers_;
};

// Wakes every body whose bounds touch a region (a collider moved or left
// there, so what rested on it must fall or be pushed).
class WakeQuery final : public btBroadphaseAabbCallback {
public:
    explicit WakeQuery(BulletWorld& world) : world_(world) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* body = PhysicsBody::Of(object);
        if (body && body->frozen) world_.Thaw(*body);
        if (!object->isStaticOrKinematicObject()) object->activate(true);
        return true;
    }

private:
    BulletWorld& world_;
};

}  // namespace

// --- settings -------------------------------------------------------------------

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 collision
// algorithms, some 4.4 MB written through when made, whether a scene ever
// has that many touching pairs or not. A heap of a level's items keeps a
// few hundred; beyond the pools Bullet allocates each one on its own.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SettlingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())),
      maxSubSteps_(tuning::MaxSubSteps),
      sleepLinear_(tuning::SleepLinear),
      sleepAngular_(tuning::SleepAngular),
      sleepTime_(tuning::SleepTime) {
    collisionMatrix_.fill(LayerMask::All);
    world_->setGravity(ToBullet(gravity_));
    // Sleeping bodies keep their bounds; only moving ones need new ones.
    world_->setForceUpdateAllAabbs(false);
    world_->beforeIslands = [this] { ThawTouched(); };
    gDeactivationTime = sleepTime_;
    gCalculateCombinedFrictionCallback = [](const btCollisionObject* a,
                                            const btCollisionObject* b) {
        return std::sqrt(a->getFriction() * b->getFriction());
    };
}

BulletWorld::~BulletWorld() {
    assert(bodies_.empty() && "every collider leaves the world before it goes");
    for (auto& body : bodies_) world_->removeRigidBody(body->object.get());
}

void BulletWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBullet(gravity));
    // Bullet only updates bodies that are awake; sleeping ones would wake
    // later still pulled by the old gravity.
    for (auto& body : bodies_)
        if (body->motion == Motion::Dynamic && body->rigidbody && body->rigidbody->UseGravity())
            body->object->setGravity(ToBullet(gravity));
}

bool BulletWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collisionMatrix_[static_cast<std::size_t>(a)] & LayerMask::Bit(b)) != 0;
}

void BulletWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("PhysicsWorld: layers are 0 to 31, not " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    auto set = [&](int row, int column) {
        auto& bits = collisionMatrix_[static_cast<std::size_t>(row)];
        bits = collide ? bits | LayerMask::Bit(column) : bits & ~LayerMask::Bit(column);
    };
    set(a, b);
    set(b, a);
    for (auto& body : bodies_)
        if (body->layer == a || body->layer == b) Refilter(*body);
}

void BulletWorld::SetMaxSubSteps(int steps) {
    maxSubSteps_ = std::max(1, steps);
}

void BulletWorld::SetSleepThresholds(float linear, float angular) {
    sleepLinear_ = std::max(0.0f, linear);
    sleepAngular_ = std::max(0.0f, angular);
    for (auto& body : bodies_) body->object->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

void BulletWorld::SetSleepTime(float seconds) {
    // 0 switches sleep off (Bullet reads it so too); a shorter time than a
    // frame's steps could put a body to sleep twice in one frame.
    sleepTime_ = seconds <= 0 ? 0 : std::max(0.1f, seconds);
    // Bullet keeps this one setting in a global; there is one world.
    gDeactivationTime = sleepTime_;
}

// --- colliders and bodies -------------------------------------------------------

Rigidbody* BulletWorld::RigidbodyOf(Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return nullptr;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* rb = dynamic_cast<Rigidbody*>(node.ComponentAt(i));
        // Enabled rather than live: the collider may come first in the node's
        // list and join before the Rigidbody's OnEnable has run.
        if (rb && rb->Enabled() && !rb->IsDestroying()) return rb;
    }
    return nullptr;
}

void BulletWorld::Attach(Collider& collider) {
    assert(!collider.body_);
    Node& node = *collider.GetNode();
    Rigidbody* rb = RigidbodyOf(node);
    if (rb && rb->body_) {
        Log::Error(
            "Collider on '" + PathOf(node) +
            "': the node's Rigidbody already has a collider; use one compound shape for several");
        return;
    }
    auto owned = std::make_unique<PhysicsBody>(collider, node, ++nextId_);
    PhysicsBody& body = *owned;
    body.slot = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(std::move(owned));
    collider.body_ = &body;
    Build(body, rb);
}

void BulletWorld::Detach(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (!body) return;
    if (body->frozen) --frozenCount_;
    triggers_.Forget(*body);
    if (Rigidbody* rb = body->rigidbody) {
        if (body->motion == Motion::Dynamic) {
            rb->velocity_ = FromBullet(body->object->getLinearVelocity());
            rb->angularVelocity_ = FromBullet(body->object->getAngularVelocity());
        }
        rb->body_ = nullptr;
    }
    const btVector3 lo = body->object->getBroadphaseHandle()->m_aabbMin;
    const btVector3 hi = body->object->getBroadphaseHandle()->m_aabbMax;
    world_->removeRigidBody(body->object.get());
    // What rested on it must fall now.
    WakeAround(lo, hi);
    ListTrigger(*body, false);
    collider.body_ = nullptr;

    const std::uint32_t slot = body->slot;
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = std::move(bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
}

void BulletWorld::Build(PhysicsBody& body, Rigidbody* rb) {
    const Collider& collider = *body.collider;
    Node& node = *body.node;
    if (body.frozen) {
        --frozenCount_;
        ++unfreezes_;
    }
    body.frozen = false;
    body.slowTime = 0;
    body.rigidbody = rb;
    body.motion = !rb ? Motion::Static : rb->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
    body.trigger = collider.IsTrigger();
    body.layer = node.Layer();
    body.bakedScale = collider.UseNodeScale() ? node.LossyScale() : Vec3(1);
    body.object.reset();  // before the shape it points at
    body.shape = ShapeBuilder::Build(collider.Shape(), body.bakedScale);

    const btScalar mass = body.motion == Motion::Dynamic ? btScalar(rb->Mass()) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) body.shape.root->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.root.get(), inertia);
    info.m_startWorldTransform = NodeToBody(body);
    info.m_friction = collider.Friction();
    info.m_restitution = collider.Bounciness();
    info.m_rollingFriction = tuning::RollingFriction;
    info.m_spinningFriction = tuning::SpinningFriction;
    info.m_linearSleepingThreshold = sleepLinear_;
    info.m_angularSleepingThreshold = sleepAngular_;
    body.object = std::make_unique<btRigidBody>(info);
    btRigidBody& object = *body.object;
    object.setUserPointer(&body);

    int flags = object.getCollisionFlags();
    if (body.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (body.motion == Motion::Kinematic) {
        // A kinematic body's velocity is its node's motion; none is kept
        // for when it turns dynamic again.
        rb->velocity_ = Vec3(0);
        rb->angularVelocity_ = Vec3(0);
    }
    if (body.motion == Motion::Dynamic) {
        const float half = body.shape.smallestHalfExtent;
        object.setCcdMotionThreshold(half * tuning::CcdThresholdFraction);
        object.setCcdSweptSphereRadius(half * tuning::CcdRadiusFraction);
        object.setLinearVelocity(ToBullet(rb->velocity_));
        object.setAngularVelocity(ToBullet(rb->angularVelocity_));
    }

    if (rb) rb->body_ = &body;
    body.syncedMatrix = node.LocalToWorld();
    body.syncedVersion = node.PlacementVersion();
    body.syncedTransform = info.m_startWorldTransform;
    body.changeStamp = testStamp_;
    ListTrigger(body, body.trigger);
    AddToWorld(body);
}

void BulletWorld::AddToWorld(PhysicsBody& body) {
    btRigidBody& object = *body.object;
    const int group = static_cast<int>(LayerMask::Bit(body.layer));
    // Triggers take no part in contact pairs; their overlaps are tested
    // directly after each step.
    const int mask =
        body.trigger ? 0 : static_cast<int>(collisionMatrix_[static_cast<std::size_t>(body.layer)]);
    if (body.motion == Motion::Dynamic) {
        object.setFlags(body.rigidbody->UseGravity()
                            ? object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world_->addRigidBody(&object, group, mask);
    if (body.motion == Motion::Dynamic) ApplyRigidbody(body);
}

void BulletWorld::ApplyRigidbody(PhysicsBody& body) {
    if (body.motion != Motion::Dynamic || !body.rigidbody) return;
    if (body.frozen) {
        // Thawed: the mass set below makes it dynamic again.
        body.frozen = false;
        body.slowTime = 0;
        body.awakeThisFrame = true;
        --frozenCount_;
        ++unfreezes_;
        body.object->activate(true);
    }
    const Rigidbody& rb = *body.rigidbody;
    btRigidBody& object = *body.object;
    btVector3 inertia(0, 0, 0);
    body.shape.root->calculateLocalInertia(rb.Mass(), inertia);
    object.setMassProps(rb.Mass(), inertia);
    object.updateInertiaTensor();
    object.setDamping(Damping(rb.Drag()), Damping(rb.AngularDrag()));
    const RigidbodyConstraints c = rb.Constraints();
    using RC = RigidbodyConstraints;
    object.setLinearFactor(
        Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    object.setAngularFactor(
        Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    // The locks hold for velocities already there, too.
    object.setLinearVelocity(object.getLinearVelocity() * object.getLinearFactor());
    object.setAngularVelocity(object.getAngularVelocity() * object.getAngularFactor());
    if (rb.UseGravity()) {
        object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        object.setGravity(ToBullet(gravity_));
    } else {
        object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        object.setGravity(btVector3(0, 0, 0));
    }
}

void BulletWorld::Rebuild(PhysicsBody& body) {
    Rigidbody* rb = RigidbodyOf(*body.node);
    if (rb && rb->body_ && rb->body_ != &body)
        rb = nullptr;  // that Rigidbody moves another collider
    // The old Rigidbody keeps the velocities for when it gets a body again.
    if (Rigidbody* old = body.rigidbody) {
        if (body.motion == Motion::Dynamic) {
            old->velocity_ = FromBullet(body.object->getLinearVelocity());
            old->angularVelocity_ = FromBullet(body.object->getAngularVelocity());
        }
        old->body_ = nullptr;
    }
    const bool wasAwake = body.object->isActive();
    world_->removeRigidBody(body.object.get());
    Build(body, rb);
    if (wasAwake && body.motion != Motion::Static) body.object->activate(true);
    WakeAround(body.object->getBroadphaseHandle()->m_aabbMin,
               body.object->getBroadphaseHandle()->m_aabbMax);
}

void BulletWorld::Refilter(PhysicsBody& body) {
    // Bullet files a body as static or not when it is added; a frozen one
    // would come back static for good.
    Thaw(body);
    btRigidBody& object = *body.object;
    world_->removeRigidBody(&object);
    body.trigger = body.collider->IsTrigger();
    body.layer = body.node->Layer();
    const int flags = object.getCollisionFlags();
    object.setCollisionFlags(body.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ListTrigger(body, body.trigger);
    body.changeStamp = testStamp_;
    AddToWorld(body);
    if (body.motion != Motion::Static) object.activate(true);
    // What rested on a collider that just became a trigger must fall.
    WakeAround(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax);
}

void BulletWorld::RigidbodyChanged(Rigidbody& rigidbody) {
    Node& node = *rigidbody.GetNode();
    // A node on its way out takes its collider along anyway.
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
    if (PhysicsBody* body = rigidbody.body_) {
        Rebuild(*body);
        return;
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(node.ComponentAt(i));
        if (collider && collider->body_) {
            if (RigidbodyOf(node) == &rigidbody) Rebuild(*collider->body_);
            return;
        }
    }
}

void BulletWorld::ListTrigger(PhysicsBody& body, bool isTrigger) {
    auto it = std::find(triggerBodies_.begin(), triggerBodies_.end(), &body);
    if (isTrigger && it == triggerBodies_.end()) triggerBodies_.push_back(&body);
    if (!isTrigger && it != triggerBodies_.end()) triggerBodies_.erase(it);
}

btTransform BulletWorld::NodeToBody(const PhysicsBody& body) const {
    const Node& node = *body.node;
    const Quat rotation = node.Rotation();
    return ToBullet(rotation, node.Position() + rotation * body.shape.centre);
}

// --- the frame --------------------------------------------------------------------

void BulletWorld::Advance(float deltaTime, float fixedDeltaTime) {
    SyncFromNodes();
    int steps = 0;
    if (fixedDeltaTime > 0) {
        accumulator_ += deltaTime;
        // Frame and step lengths are floats; summed they land a hair short
        // of a whole step, which must still count as one.
        steps =
            static_cast<int>(std::floor((accumulator_ + fixedDeltaTime * 1e-3) / fixedDeltaTime));
        if (steps > maxSubSteps_) {
            steps = maxSubSteps_;
            accumulator_ = 0;
        } else {
            accumulator_ =
                std::max(0.0, accumulator_ - steps * static_cast<double>(fixedDeltaTime));
        }
    }
    for (int i = 0; i < steps; ++i) {
        world_->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
        // Overlaps first: a body frozen now is not tested again until it
        // moves, so its last test must see where it came to rest.
        RunTriggerTests();
        FreezeRested(fixedDeltaTime);
    }
    if (steps > 0) WriteToNodes();
    triggers_.Deliver();
}

void BulletWorld::SyncFromNodes() {
    const std::uint32_t unfreezesBefore = unfreezes_;
    std::size_t movers = 0;
    // Index loop: a rebuild never adds or removes bodies, but keep it simple
    // to reason about.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& body = *bodies_[i];
        movers +=
            body.motion == Motion::Kinematic || (body.motion == Motion::Dynamic && !body.frozen);
        const Node& node = *body.node;
        // A frozen body is asleep: no need to look at its Bullet object.
        if (body.motion == Motion::Dynamic)
            body.awakeThisFrame = !body.frozen && body.object->isActive();
        if (node.Layer() != body.layer) Refilter(body);
        // Most bodies of a settled heap: nothing moved the node since.
        const std::uint64_t version = node.PlacementVersion();
        if (version == body.syncedVersion) continue;
        body.syncedVersion = version;
        const Mat4& matrix = node.LocalToWorld();
        if (SamePlacement(matrix, body.syncedMatrix)) continue;

        if (body.collider->UseNodeScale() && !SameScale(node.LossyScale(), body.bakedScale)) {
            Rebuild(body);  // picks up the new placement as well
            continue;
        }
        const btTransform to = NodeToBody(body);
        btRigidBody& object = *body.object;
        switch (body.motion) {
            case Motion::Dynamic: {
                // A teleport: no sweep from the old place, no stale contacts,
                // and what rested on it at the old place must fall.
                Thaw(body);
                const btVector3 lo = object.getBroadphaseHandle()->m_aabbMin;
                const btVector3 hi = object.getBroadphaseHandle()->m_aabbMax;
                object.setWorldTransform(to);
                object.setInterpolationWorldTransform(to);
                object.activate(true);
                world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    object.getBroadphaseHandle(), dispatcher_.get());
                world_->updateSingleAabb(&object);
                WakeAround(lo, hi);
                break;
            }
            case Motion::Kinematic:
                // Bullet turns the move into the body's velocity at the next
                // step, so what it meets is pushed rather than overlapped.
                object.setWorldTransform(to);
                object.activate(true);
                world_->updateSingleAabb(&object);
                body.pushed = true;
                break;
            case Motion::Static:
                MoveStatic(body, to);
                break;
        }
        body.syncedMatrix = matrix;
        body.syncedTransform = to;
        body.changeStamp = testStamp_;
    }
    quiet_ = movers == 0 && unfreezes_ == unfreezesBefore;
    quietAt_ = unfreezes_;
}

void BulletWorld::MoveStatic(PhysicsBody& body, const btTransform& to) {
    btRigidBody& object = *body.object;
    const btVector3 oldLo = object.getBroadphaseHandle()->m_aabbMin;
    const btVector3 oldHi = object.getBroadphaseHandle()->m_aabbMax;
    object.setWorldTransform(to);
    object.setInterpolationWorldTransform(to);
    world_->updateSingleAabb(&object);
    btVector3 lo = oldLo, hi = oldHi;
    lo.setMin(object.getBroadphaseHandle()->m_aabbMin);
    hi.setMax(object.getBroadphaseHandle()->m_aabbMax);
    WakeAround(lo, hi);
}

void BulletWorld::WakeAround(const btVector3& lo, const btVector3& hi) {
    WakeQuery wake(*this);
    broadphase_->aabbTest(lo, hi, wake);
}

// Bullet puts a whole island to sleep at once, and a heap is one island: a
// few items still rolling keep a hundred resting ones awake and costly. So a
// body that has been slow for the sleep time is frozen on its own: it turns
// static (no mass, no motion) and leaves its island, and the moving rest
// meets it as a fixed support. Anything moving that touches it (ThawTouched,
// inside each step before the solver), and any change around it (WakeAround,
// game code moving or steering it), thaws it.
void BulletWorld::FreezeRested(float step) {
    if (sleepTime_ <= 0 || Quiet()) return;
    const btScalar linear = sleepLinear_ * sleepLinear_, angular = sleepAngular_ * sleepAngular_;
    for (auto& owned : bodies_) {
        PhysicsBody& body = *owned;
        if (body.motion != Motion::Dynamic || body.frozen) continue;
        const btRigidBody& object = *body.object;
        if (!object.isActive()) {
            body.slowTime = 0;
        } else if (object.getLinearVelocity().length2() < linear &&
                   object.getAngularVelocity().length2() < angular) {
            body.slowTime += step;
            if (body.slowTime >= sleepTime_) Freeze(body);
        } else {
            body.slowTime = 0;
        }
    }
}

void BulletWorld::ThawTouched() {
    if (frozenCount_ == 0 || Quiet()) return;
    // The contact scan only when something moves at all: a settled heap,
    // all frozen, costs one pass over the bodies.
    if (std::none_of(bodies_.begin(), bodies_.end(), [this](const auto& b) { return Moving(*b); }))
        return;
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        PhysicsBody* a = PhysicsBody::Of(m->getBody0());
        PhysicsBody* b = PhysicsBody::Of(m->getBody1());
        if (!a || !b) continue;
        if (a->frozen && Moving(*b)) Thaw(*a);
        if (b->frozen && Moving(*a)) Thaw(*b);
    }
}

bool BulletWorld::Moving(const PhysicsBody& body) const {
    if (body.motion == Motion::Static || body.frozen || body.trigger || !body.object->isActive())
        return false;
    const btScalar thaw = tuning::ThawSpeed;
    return body.object->getLinearVelocity().length2() > thaw * thaw ||
           body.object->getAngularVelocity().length2() > thaw * thaw;
}

void BulletWorld::Freeze(PhysicsBody& body) {
    btRigidBody& object = *body.object;
    object.setLinearVelocity(btVector3(0, 0, 0));
    object.setAngularVelocity(btVector3(0, 0, 0));
    object.setMassProps(0, btVector3(0, 0, 0));  // static to Bullet: no island, fixed in contacts
    object.updateInertiaTensor();
    object.setActivationState(ISLAND_SLEEPING);
    body.frozen = true;
    ++frozenCount_;
}

void BulletWorld::Thaw(PhysicsBody& body) {
    if (body.frozen) ApplyRigidbody(body);
}

void BulletWorld::RunTriggerTests() {
    if (triggerBodies_.empty() && !triggers_.HasPairs()) {
        ++testStamp_;
        return;
    }
    triggers_.BeginStep();
    for (PhysicsBody* trigger : triggerBodies_) {
        TriggerQuery query(*trigger, triggers_, collisionMatrix_, testStamp_);
        world_->contactTest(trigger->object.get(), query);
    }
    triggers_.EndStep();
    ++testStamp_;
}

void BulletWorld::WriteToNodes() {
    if (Quiet()) return;
    for (auto& owned : bodies_) {
        PhysicsBody& body = *owned;
        btRigidBody& object = *body.object;
        if (body.motion == Motion::Kinematic) {
            // Not moved since the last steps: at rest, and asleep so what
            // touches it may sleep too.
            if (object.isActive() && !body.pushed) {
                object.setLinearVelocity(btVector3(0, 0, 0));
                object.setAngularVelocity(btVector3(0, 0, 0));
                object.setActivationState(ISLAND_SLEEPING);
            }
            body.pushed = false;
            continue;
        }
        if (body.motion != Motion::Dynamic) continue;
        // A body may fall asleep during the frame's last steps after moving
        // in its first ones, so one awake when the frame began is written
        // too. A frozen one that was frozen already has not moved.
        if (!body.awakeThisFrame && (body.frozen || !object.isActive())) continue;
        const btTransform& t = object.getWorldTransform();
        if (SameTransform(t, body.syncedTransform)) continue;
        Node& node = *body.node;
        const Quat rotation = FromBullet(t.getRotation());
        node.SetRotation(rotation);
        node.SetPosition(FromBullet(t.getOrigin()) - rotation * body.shape.centre);
        body.syncedMatrix = node.LocalToWorld();
        body.syncedVersion = node.PlacementVersion();
        body.syncedTransform = t;
    }
}

// --- queries ----------------------------------------------------------------------

std::optional<RaycastHit> BulletWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
    SyncFromNodes();
    const float distance = std::min(maxDistance, MaxRayDistance);
    const Vec3 unit = direction / length;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * distance);
    RayQuery query(from, to, layerMask, includeTriggers);
    // The exact convex cast: the default one is off by millimetres on
    // turned shapes.
    query.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(from, to, query);
    if (!query.hasHit()) return std::nullopt;
    const PhysicsBody* body = PhysicsBody::Of(query.m_collisionObject);
    if (!body) return std::nullopt;
    RaycastHit hit;
    hit.node = body->node;
    hit.collider = body->collider;
    hit.point = FromBullet(query.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(query.m_hitNormalWorld));
    hit.distance = query.m_closestHitFraction * distance;
    return hit;
}

std::size_t BulletWorld::AwakeBodyCount() const {
    return static_cast<std::size_t>(std::count_if(
        bodies_.begin(), bodies_.end(),
        [](const auto& b) { return b->motion == Motion::Dynamic && b->object->isActive(); }));
}

}  // namespace ph
