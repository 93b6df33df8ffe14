// ShapeBuilder: turns a ColliderShape and a world scale into Bullet shapes.
// The shape is built around its centre of volume, which becomes the body's
// origin (so a dynamic body turns about it); BuiltShape says where that
// centre lies in the node's space. Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace ph {

// A built shape: the root Bullet shape with the parts it owns.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> root;
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // a compound's children
    Vec3 centre{0, 0, 0};          // centre of volume in the node's space, scale applied
    float smallestHalfExtent = 0;  // of its bounding box, for continuous collision
};

class ShapeBuilder {
public:
    // Builds `shape` (which passed Check) scaled by `scale` along the node's
    // axes. Never fails: a hull too thin to compute falls back to its box.
    static BuiltShape Build(const ColliderShape& shape, const Vec3& scale);
};

}  // namespace ph
