/*
 * Keeps a body's settings in members and carries them over to Bullet while a body exists. Most
 * setters store the value first, then update a dynamic body through ApplyRigidbody or by writing
 * to its Bullet object. BulletWorld owns the link in body_, and OnEnable and OnDisable tell it
 * when this component comes or goes. Calls that set the body moving thaw it first, because a
 * resting body may be frozen as a static collider, and activate it last.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace ph {

namespace {
bool Dynamic(const PhysicsBody* body) {
    return body && body->motion == Motion::Dynamic;
}

// The last three entries set several bits at once: FreezeRotation is 8 | 16 | 32 = 56, and
// FreezeAll is 63.
const std::array<std::pair<const char*, RigidbodyConstraints>, 9> ConstraintNames{{
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};
}  // namespace

// Whichever of the two goes first, the Collider's OnDisable (which always
// comes before a node's components are freed) lets go of the Rigidbody.
Rigidbody::~Rigidbody() {
    assert(!body_ && "a Rigidbody freed while a body still uses it");
}

void Rigidbody::SetMass(float mass) {
    assert(mass > 0 && std::isfinite(mass) && "a body's mass is a positive number");
    // Repeats the assert for builds where asserts are compiled out, keeping the old mass. Written
    // as !(mass > 0) so that NaN, which fails every comparison, is refused too.
    if (!(mass > 0) || !std::isfinite(mass)) return;
    mass_ = mass;
    if (Dynamic(body_)) PhysicsWorld::Bullet().ApplyRigidbody(*body_);
}

// Reads the live value from Bullet for a kinematic or dynamic body, since the simulation changes
// it; velocity_ answers only when there is no such body.
Vec3 Rigidbody::Velocity() const {
    return body_ && body_->motion != Motion::Static ? FromBullet(body_->object->getLinearVelocity())
                                                    : velocity_;
}

// The full vector is stored even without a dynamic body. The live object gets it masked: with a
// linear factor of (1, 0, 1), a velocity of (3, 4, 5) arrives as (3, 0, 5).
void Rigidbody::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    if (!Dynamic(body_)) return;
    PhysicsWorld::Bullet().Thaw(*body_);
    // Bullet's axis locks mask forces, not velocities set directly.
    body_->object->setLinearVelocity(ToBullet(velocity) * body_->object->getLinearFactor());
    // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved, so it has
    // to be activated explicitly.
    body_->object->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ && body_->motion != Motion::Static
               ? FromBullet(body_->object->getAngularVelocity())
               : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    angularVelocity_ = velocity;
    if (!Dynamic(body_)) return;
    PhysicsWorld::Bullet().Thaw(*body_);
    body_->object->setAngularVelocity(ToBullet(velocity) * body_->object->getAngularFactor());
    body_->object->activate(true);
}

void Rigidbody::SetUseGravity(bool use) {
    // Setting the same value again returns here and so does not wake a resting body.
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (!Dynamic(body_)) return;
    PhysicsWorld::Bullet().ApplyRigidbody(*body_);
    body_->object->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Switching changes the kind of motion, so the body is rebuilt instead of adjusted. The test
    // is for any body, not just a dynamic one, because a kinematic body must be able to switch
    // back.
    if (body_) PhysicsWorld::Bullet().Rebuild(*body_);
}

void Rigidbody::SetDrag(float drag) {
    // Negative values become 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    drag_ = std::max(0.0f, drag);
    if (Dynamic(body_)) PhysicsWorld::Bullet().ApplyRigidbody(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (Dynamic(body_)) PhysicsWorld::Bullet().ApplyRigidbody(*body_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (Dynamic(body_)) PhysicsWorld::Bullet().ApplyRigidbody(*body_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Keeps only the position bits, so passing false also clears single-axis rotation locks.
    // FreezePositionY with FreezeRotationX (2 | 8 = 10) becomes 2 for false and 2 | 56 = 58 for
    // true.
    const auto position = constraints_ & RigidbodyConstraints::FreezePosition;
    SetConstraints(freeze ? position | RigidbodyConstraints::FreezeRotation : position);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A push without a dynamic body is dropped, not stored for later as a velocity is.
    if (!Dynamic(body_)) return;
    PhysicsWorld::Bullet().Thaw(*body_);
    btRigidBody& object = *body_->object;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            object.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: with mass 2, an
            // acceleration of 3 becomes a force of 6 and still yields 3.
            object.applyCentralForce(f * btScalar(mass_));
            break;
        case ForceMode::Impulse:
            object.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself to forces and impulses, but not to a
            // velocity written directly, so locked axes are masked here.
            object.setLinearVelocity(object.getLinearVelocity() + f * object.getLinearFactor());
            break;
    }
    object.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Dynamic(body_)) return;
    PhysicsWorld::Bullet().Thaw(*body_);
    btRigidBody& object = *body_->object;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            object.applyTorque(t);
            break;
        case ForceMode::Impulse:
            object.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        // Inertia can differ per axis, so no single multiplier cancels it as mass_ does in
        // AddForce; the spin is changed directly instead. Acceleration adds what one fixed step
        // would: 5 over a step of 0.02 s adds 0.1 rad/s.
        case ForceMode::VelocityChange: {
            // Mass-free: the same change of spin whatever the body's inertia.
            const btVector3 change =
                mode == ForceMode::VelocityChange ? t : t * btScalar(Time::FixedDeltaTime());
            object.setAngularVelocity(object.getAngularVelocity() +
                                      change * object.getAngularFactor());
            break;
        }
    }
    object.activate(true);
}

void Rigidbody::Sleep() {
    if (!Dynamic(body_)) return;
    btRigidBody& object = *body_->object;
    // Velocities are cleared because a sleeping Bullet body keeps them and would carry on with the
    // old motion when woken.
    object.setLinearVelocity(btVector3(0, 0, 0));
    object.setAngularVelocity(btVector3(0, 0, 0));
    object.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Unlike the force methods, this also accepts a kinematic body.
    if (!body_ || body_->motion == Motion::Static) return;
    PhysicsWorld::Bullet().Thaw(*body_);
    body_->object->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->motion != Motion::Static &&
           body_->object->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Bullet().RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    // Uses the simulation only if one exists, so that disabling after a Reset does not create a
    // new one; OnEnable does create it.
    if (BulletWorld* world = PhysicsWorld::BulletIfAny()) world->RigidbodyChanged(*this);
}

// Stops at the first field that fails, leaving members read before it changed. Values go only into
// the members, and nothing here pushes them to a body.
Result<void> Rigidbody::ReadFields(const PrefabFields& fields) {
    static constexpr const char* known[] = {
        "type",        "mass",           "drag",        "angularDrag", "useGravity",
        "isKinematic", "freezeRotation", "constraints", "velocity",    "angularVelocity"};
    // Every key is checked before any value is read, so a misspelt field is an error instead of
    // being silently ignored.
    for (auto it = fields.Json().begin(); it != fields.Json().end(); ++it)
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
            return Fail("field '" + it.key() + "': not a field of a Rigidbody");

    if (auto r = fields.Read("mass", mass_); !r) return r;
    if (!(mass_ > 0)) return Fail("field 'mass': must be a positive number");
    if (auto r = fields.Read("drag", drag_); !r) return r;
    if (auto r = fields.Read("angularDrag", angularDrag_); !r) return r;
    if (drag_ < 0) return Fail("field 'drag': must be 0 or more");
    if (angularDrag_ < 0) return Fail("field 'angularDrag': must be 0 or more");
    if (auto r = fields.Read("useGravity", useGravity_); !r) return r;
    if (auto r = fields.Read("isKinematic", kinematic_); !r) return r;
    if (auto r = fields.Read("velocity", velocity_); !r) return r;
    if (auto r = fields.Read("angularVelocity", angularVelocity_); !r) return r;

    std::vector<std::string> names;
    if (auto r = fields.Read("constraints", names); !r) return r;
    for (const std::string& name : names) {
        auto it = std::find_if(ConstraintNames.begin(), ConstraintNames.end(),
                               [&](const auto& entry) { return name == entry.first; });
        if (it == ConstraintNames.end())
            return Fail("field 'constraints': unknown constraint '" + name + "'");
        // Names are combined with OR, so their order and repeats do not matter.
        constraints_ = constraints_ | it->second;
    }
    bool freeze = false;
    if (auto r = fields.Read("freezeRotation", freeze); !r) return r;
    // Only true has an effect: "freezeRotation" false leaves rotation locks from the "constraints"
    // list in place, where SetFreezeRotation(false) would clear them.
    if (freeze) constraints_ = constraints_ | RigidbodyConstraints::FreezeRotation;
    return {};
}

}  // namespace ph
