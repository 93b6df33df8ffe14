// ColliderShape: the geometry of a Collider as plain values, in the node's
// own space before its scale is applied. Only the members of the chosen kind
// are read. A compound lists parts, each a simple shape placed by a local
// offset and rotation; parts are not compounds themselves.
//
// Build one with the named constructors and Check it before use; Collider
// refuses a shape that does not pass.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/physics/PhysicsTypes.h"

namespace ph {

struct ShapePart;

struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};            // box: edge lengths
    Vec3 center{0, 0, 0};          // box, sphere, capsule: offset from the node's origin
    float radius = 0.5f;           // sphere, capsule
    float height = 2.0f;           // capsule: tip to tip, caps included
    Axis axis = Axis::Y;           // capsule: the axis its length runs along
    std::vector<Vec3> points;      // convex hull: the points it wraps
    std::vector<ShapePart> parts;  // compound: the simple shapes it is made of

    // The shape of each kind, with the members that kind reads.
    static ColliderShape Box(const Vec3& size, const Vec3& center = {0, 0, 0});
    static ColliderShape Sphere(float radius, const Vec3& center = {0, 0, 0});
    // A capsule shorter than twice its radius is a sphere.
    static ColliderShape Capsule(float radius, float height, Axis axis = Axis::Y,
                                 const Vec3& center = {0, 0, 0});
    static ColliderShape ConvexHull(std::vector<Vec3> points);
    static ColliderShape Compound(std::vector<ShapePart> parts);

    // Success when the members of its kind describe a solid with volume;
    // otherwise a message naming the member at fault.
    Result<void> Check() const;
};

// One part of a compound shape.
struct ShapePart {
    ColliderShape shape;
    Vec3 position{0, 0, 0};     // offset from the node's origin
    Quat rotation{1, 0, 0, 0};  // turn relative to the node
};

// "box", "sphere", "capsule", "convex", "compound": the names prefabs use.
const char* ShapeKindName(ShapeKind kind);

}  // namespace ph
