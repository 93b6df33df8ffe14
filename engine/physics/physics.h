// engine/physics: rigid-body physics on Bullet. It owns the physics world
// (gravity, fixed steps of scaled time, layers and their collision matrix,
// ray casts), the Rigidbody and Collider components with their prefab
// fields, trigger enter and exit events (TriggerListener) and the keeping in
// step of bodies and nodes. Game code sees engine types only; Bullet stays
// inside this folder's .cpp files.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
