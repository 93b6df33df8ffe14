/*
 * Builds shapes and decides whether one is fit to simulate. The makers fill in fields without
 * testing them; Check does the testing and returns the first fault it finds, naming the field and,
 * in a compound, the part. Each part of a compound has its placement checked, then its shape by
 * the same routine that serves single shapes.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace ph {

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vec3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

// A hull needs four points that do not share a plane. Thresholds follow the
// cloud's own extent so a tiny model is judged like a big one.
Result<void> CheckHullPoints(const std::vector<Vec3>& points) {
    if (points.size() < 4) return Fail("points: a convex hull needs at least 4 points");
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!Finite(points[i]))
            return Fail("points[" + std::to_string(i) + "]: not a finite point");

    const Vec3 p0 = points[0];
    // Returns the point with the greatest distance, and that distance. Starting at -1 lets the
    // first point win even at distance 0, and a tie keeps the earlier point.
    auto farthest = [&](auto&& distance) {
        std::size_t best = 0;
        float bestDistance = -1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float d = distance(points[i]);
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return std::pair{points[best], bestDistance};
    };
    const auto [p1, spread] = farthest([&](const Vec3& p) { return glm::length(p - p0); });
    // A spread of 10 gives about 0.000101. The fixed 1e-6 keeps the limit above zero when all
    // points coincide and the spread is 0.
    const float tolerance = 1e-5f * spread + 1e-6f;
    if (spread <= tolerance) return Fail("points: all in one place, a hull needs volume");
    const Vec3 along = (p1 - p0) / spread;
    const auto [p2, offLine] =
        farthest([&](const Vec3& p) { return glm::length(glm::cross(p - p0, along)); });
    if (offLine <= tolerance) return Fail("points: all on one line, a hull needs volume");
    // The line test above must come first: for points on one line the cross product is zero, and
    // normalizing it would give no usable direction.
    const Vec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    const auto [p3, offPlane] =
        farthest([&](const Vec3& p) { return std::abs(glm::dot(p - p0, normal)); });
    (void)p3;
    if (offPlane <= tolerance) return Fail("points: all in one plane, a hull needs volume");
    return {};
}

Result<void> CheckSimple(const ColliderShape& s) {
    if (!Finite(s.center)) return Fail("center: not a finite point");
    switch (s.kind) {
        case ShapeKind::Box:
            // NaN compares false with every number, so the <= 0 tests alone would let it pass;
            // hence the Finite test.
            if (!Finite(s.size) || s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0)
                return Fail("size: every edge must be a positive number");
            return {};
        case ShapeKind::Sphere:
            if (!Finite(s.radius) || s.radius <= 0)
                return Fail("radius: must be a positive number");
            return {};
        case ShapeKind::Capsule:
            if (!Finite(s.radius) || s.radius <= 0)
                return Fail("radius: must be a positive number");
            // Unlike the radius, a height of 0 is allowed.
            if (!Finite(s.height) || s.height < 0)
                return Fail("height: must be a number of at least 0");
            return {};
        case ShapeKind::ConvexHull:
            return CheckHullPoints(s.points);
        case ShapeKind::Compound:
            // Check handles a top-level compound itself, so only a part of one gets here.
            break;
    }
    return Fail("a compound cannot be part of a compound");
}
}  // namespace

ColliderShape ColliderShape::Box(const Vec3& size, const Vec3& center) {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Sphere(float radius, const Vec3& center) {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height, Axis axis, const Vec3& center) {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::ConvexHull(std::vector<Vec3> points) {
    ColliderShape s;
    s.kind = ShapeKind::ConvexHull;
    s.points = std::move(points);
    return s;
}

ColliderShape ColliderShape::Compound(std::vector<ShapePart> parts) {
    ColliderShape s;
    s.kind = ShapeKind::Compound;
    s.parts = std::move(parts);
    return s;
}

Result<void> ColliderShape::Check() const {
    if (kind != ShapeKind::Compound) return CheckSimple(*this);
    if (parts.empty()) return Fail("parts: a compound needs at least one part");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ShapePart& part = parts[i];
        const std::string where = "parts[" + std::to_string(i) + "]: ";
        if (!Finite(part.position)) return Fail(where + "position: not a finite point");
        // Vec3(q) drops w, so w is tested on its own. The length need not be 1: (0, 0, 0, 2)
        // passes, while all zeros is refused, as it cannot be normalized.
        const Vec4 q(part.rotation.x, part.rotation.y, part.rotation.z, part.rotation.w);
        if (!Finite(Vec3(q)) || !Finite(q.w) || glm::length(q) < 1e-6f)
            return Fail(where + "rotation: not a rotation");
        // The prefix makes the message read, say, "parts[1]: radius: must be a positive number".
        if (auto r = CheckSimple(part.shape); !r) return Fail(where + r.Error());
    }
    return {};
}

// These words are also what KindNamed accepts in prefabs, so changing one changes which prefabs
// load.
const char* ShapeKindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "box";
        case ShapeKind::Sphere:
            return "sphere";
        case ShapeKind::Capsule:
            return "capsule";
        case ShapeKind::ConvexHull:
            return "convex";
        case ShapeKind::Compound:
            return "compound";
    }
    return "?";
}

}  // namespace ph
