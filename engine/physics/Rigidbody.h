// Rigidbody: makes the Collider on the same node a moving body. Without a
// Rigidbody a Collider is static (floors, walls); without a Collider a
// Rigidbody takes no part in physics and only keeps its settings until one
// arrives. A dynamic body is moved by the physics world, which writes its
// world position and rotation to the node after the frame's fixed steps; a
// kinematic body follows its node and pushes dynamic ones out of its way.
//
// Settings may be changed at any time, with or without a body. Removing or
// disabling the Rigidbody leaves the Collider behind as a static collider.
//
// Prefab type "Rigidbody"; authored fields: "mass" (1), "drag" (0),
// "angularDrag" (0.05), "useGravity" (true), "isKinematic" (false),
// "freezeRotation" (false), "constraints" (a list of RigidbodyConstraints
// names: "FreezePositionX" ... "FreezeRotationZ", "FreezePosition",
// "FreezeRotation", "FreezeAll"), "velocity" and "angularVelocity" ([x, y, z],
// the start values).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace ph {

class PhysicsBody;

class Rigidbody : public Component {
public:
    // Bodies have no per-frame work of their own: the world steps them.
    Rigidbody() { SetReceivesUpdates(false); }
    ~Rigidbody() override;

    // Mass in kilograms, positive; default 1.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    // Linear velocity in world units per second. Setting it wakes the body;
    // a kinematic body ignores it.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Angular velocity in radians per second about the world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    // Whether the world's gravity pulls this body; switching wakes it.
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // A kinematic body is not moved by forces, gravity or contacts; it goes
    // where game code puts its node.
    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);

    // Slowing of linear and angular velocity, per second (0 = none).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // Axes the body may not move along or turn about.
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool FreezeRotation() const {
        return HasConstraint(constraints_, RigidbodyConstraints::FreezeRotation);
    }
    void SetFreezeRotation(bool freeze);

    // Pushes the body through its centre of mass (see ForceMode); wakes it.
    // Without a dynamic body in the world nothing happens.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Puts the body to sleep now (velocities become 0) until something wakes it.
    void Sleep();
    // Wakes the body so it is simulated again.
    void WakeUp();
    // True while the body is asleep; false when it has no body.
    bool IsSleeping() const;
    // True while the body is part of the physics world.
    bool HasBody() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class BulletWorld;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while there is no body, and handed to the body when it is made.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    PhysicsBody* body_ = nullptr;  // set by the world while a body uses this
};

}  // namespace ph
