// Small value types of engine/physics that most files need: ray-cast hits,
// force modes, body constraints, shape kinds and axes, forward declarations.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace ph {

class Node;
class Collider;
class Rigidbody;

// What a ray cast found: the nearest collider along the ray.
struct RaycastHit {
    Node* node = nullptr;          // the node carrying the collider that was hit
    Collider* collider = nullptr;  // the collider itself
    Vec3 point{0, 0, 0};           // world-space point of impact
    Vec3 normal{0, 0, 0};          // world-space surface normal there, unit length
    float distance = 0;            // from the ray's origin to `point`
};

// How Rigidbody::AddForce and AddTorque read their vector.
enum class ForceMode : std::uint8_t {
    Force,           // mass-scaled, over the next fixed step
    Acceleration,    // ignores the mass, over the next fixed step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores the mass, at once
};

// Axes along which a body may not move or about which it may not turn.
// Combine with |; test with HasConstraint.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) &
                                             static_cast<std::uint8_t>(b));
}
// True when every flag of `flag` is set in `set`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}

// The geometry a Collider describes.
enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, ConvexHull, Compound };

// A local axis of a node (a capsule's length runs along one).
enum class Axis : std::uint8_t { X, Y, Z };

// Ray lengths beyond this are cut to it: far past any scene, and short
// enough that single-precision hit fractions stay meaningful.
inline constexpr float MaxRayDistance = 100000.0f;
inline constexpr float Unlimited = std::numeric_limits<float>::infinity();

}  // namespace ph
