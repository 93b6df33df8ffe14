/*
 * Holds a collider's settings and carries each change into the simulation by the lightest route: a
 * new shape or scale switch rebuilds the body, the trigger switch only refilters it, and friction
 * and bounciness are written straight to the Bullet object. Enabling attaches the collider to the
 * world and disabling detaches it. While body_ is null, the setters just store their value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "engine/core/Prefab.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderReader.h"
#include "engine/physics/PhysicsWorld.h"

namespace ph {

Collider::Collider(ColliderShape shape) : shape_(std::move(shape)) {
    SetReceivesUpdates(false);
    assert(shape_.Check().Ok() && "Collider made with a shape that fails Check");
}

// The scene always disables a component before it frees it, and OnDisable
// takes the collider out of the world.
Collider::~Collider() {
    assert(!body_ && "a Collider freed while still in the physics world");
}

Result<void> Collider::SetShape(ColliderShape shape) {
    if (auto r = shape.Check(); !r) return r;
    shape_ = std::move(shape);
    if (body_) PhysicsWorld::Bullet().Rebuild(*body_);
    return {};
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    if (body_) PhysicsWorld::Bullet().Refilter(*body_);
}

void Collider::SetUseNodeScale(bool use) {
    if (useNodeScale_ == use) return;
    useNodeScale_ = use;
    if (body_) PhysicsWorld::Bullet().Rebuild(*body_);
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    Refresh();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    Refresh();
}

void Collider::Refresh() {
    if (!body_) return;
    body_->object->setFriction(friction_);
    body_->object->setRestitution(bounciness_);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return body_ ? body_->rigidbody : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Bullet().Attach(*this);
}

void Collider::OnDisable() {
    // Asks for the world only if there is one, since Bullet() makes it on first use and a leaving
    // collider needs none.
    if (BulletWorld* world = PhysicsWorld::BulletIfAny()) world->Detach(*this);
}

Result<void> Collider::ReadFields(const PrefabFields& fields) {
    // Reads into a copy that starts from the current values, so absent fields keep them and a
    // failed read, which may leave the copy half written, changes nothing here.
    ColliderSettings settings{shape_, isTrigger_, useNodeScale_, friction_, bounciness_};
    const std::optional<ShapeKind> kind =
        kindFromPrefabType_ ? std::optional(shape_.kind) : std::nullopt;
    if (auto r = ColliderReader::Read(fields.Json(), kind, settings); !r) return r;
    shape_ = std::move(settings.shape);
    isTrigger_ = settings.isTrigger;
    useNodeScale_ = settings.useNodeScale;
    friction_ = settings.friction;
    bounciness_ = settings.bounciness;
    return {};
}

}  // namespace ph
