#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletTuning.h"

namespace ph {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// One simple shape with where its centre sits and how much room it takes.
struct Piece {
    std::unique_ptr<btCollisionShape> shape;
    Vec3 centre{0, 0, 0};  // in the node's space
    Quat rotation{1, 0, 0, 0};
    float volume = 0;
};

float Largest(const Vec3& v) {
    return std::max({v.x, v.y, v.z});
}

int AxisIndex(Axis axis) {
    return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2;
}

// Volume and centre of volume of a computed hull: its faces fanned into
// tetrahedra about a point inside it.
void HullMassProperties(const btConvexHullComputer& hull, float& volume, Vec3& centroid) {
    Vec3 inside(0);
    for (int i = 0; i < hull.vertices.size(); ++i) inside += FromBullet(hull.vertices[i]);
    inside /= static_cast<float>(hull.vertices.size());

    double total = 0;
    glm::dvec3 weighted(0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const Vec3 a = FromBullet(hull.vertices[first->getSourceVertex()]);
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        for (; edge->getNextEdgeOfFace() != first; edge = edge->getNextEdgeOfFace()) {
            const Vec3 b = FromBullet(hull.vertices[edge->getSourceVertex()]);
            const Vec3 c = FromBullet(hull.vertices[edge->getTargetVertex()]);
            const double v = glm::dot(a - inside, glm::cross(b - inside, c - inside)) / 6.0;
            total += v;
            weighted += v * glm::dvec3(inside + a + b + c) / 4.0;
        }
    }
    if (std::abs(total) < 1e-12) {
        volume = 0;
        centroid = inside;
        return;
    }
    volume = static_cast<float>(std::abs(total));
    centroid = Vec3(weighted / total);
}

// A hull around `points` (node space, scaled), centred on its centre of
// volume and shrunk by its margin so the rounded surface stays in place.
Piece BuildHull(const std::vector<Vec3>& points) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "points are read as packed floats");
    const int count = static_cast<int>(points.size());
    Piece piece;

    btConvexHullComputer exact;
    exact.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), count, 0, 0);
    if (exact.vertices.size() >= 4 && exact.faces.size() >= 4) {
        HullMassProperties(exact, piece.volume, piece.centre);
    }
    if (piece.volume <= 0) {
        // Too thin to have a hull at this scale: stand in with its box.
        Vec3 lo = points[0], hi = points[0];
        for (const Vec3& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Vec3 half = glm::max((hi - lo) * 0.5f, Vec3(tuning::MinimumScale));
        piece.shape = std::make_unique<btBoxShape>(ToBullet(half));
        piece.centre = (lo + hi) * 0.5f;
        piece.volume = 8 * half.x * half.y * half.z;
        return piece;
    }

    btConvexHullComputer shrunk;
    const btScalar margin = shrunk.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), count,
                                           tuning::HullMargin, tuning::HullMarginClamp);
    const btConvexHullComputer& used = margin > 0 && shrunk.vertices.size() >= 4 ? shrunk : exact;
    auto hull = std::make_unique<btConvexHullShape>();
    const btVector3 centre = ToBullet(piece.centre);
    for (int i = 0; i < used.vertices.size(); ++i) hull->addPoint(used.vertices[i] - centre, false);
    hull->recalcLocalAabb();
    // Unshrunk, the hull still wants some margin for robust contacts; the
    // surface then sits that far out, which at this size does not show.
    hull->setMargin(&used == &shrunk ? margin : btScalar(0.001));
    piece.shape = std::move(hull);
    return piece;
}

// A box, sphere or capsule with its own centre, scaled along its own axes.
Piece BuildPrimitive(const ColliderShape& s, const Vec3& axisScale) {
    Piece piece;
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 half = glm::max(s.size * axisScale * 0.5f, Vec3(tuning::MinimumScale));
            piece.shape = std::make_unique<btBoxShape>(ToBullet(half));
            piece.volume = 8 * half.x * half.y * half.z;
            break;
        }
        case ShapeKind::Sphere: {
            const float r = s.radius * Largest(axisScale);
            piece.shape = std::make_unique<btSphereShape>(r);
            piece.volume = 4.0f / 3.0f * Pi * r * r * r;
            break;
        }
        case ShapeKind::Capsule: {
            const int a = AxisIndex(s.axis);
            const float across = std::max(axisScale[(a + 1) % 3], axisScale[(a + 2) % 3]);
            const float r = s.radius * across;
            const float length = std::max(0.0f, s.height * axisScale[a] - 2 * r);
            if (s.axis == Axis::X)
                piece.shape = std::make_unique<btCapsuleShapeX>(r, length);
            else if (s.axis == Axis::Y)
                piece.shape = std::make_unique<btCapsuleShape>(r, length);
            else
                piece.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            piece.volume = Pi * r * r * length + 4.0f / 3.0f * Pi * r * r * r;
            break;
        }
        case ShapeKind::ConvexHull:
        case ShapeKind::Compound:
            break;  // not primitives; handled by the callers
    }
    return piece;
}

// A simple shape placed in the node's space: scale along the node's axes
// `scale`, turned by `rotation` and moved by `position` first.
Piece BuildPlaced(const ColliderShape& s, const Vec3& scale, const Vec3& position,
                  const Quat& rotation) {
    if (s.kind == ShapeKind::ConvexHull) {
        // Hull points can carry the whole placement exactly, shear included.
        std::vector<Vec3> placed;
        placed.reserve(s.points.size());
        for (const Vec3& p : s.points) placed.push_back(scale * (position + rotation * p));
        return BuildHull(placed);
    }
    // A primitive keeps its own axes: each is stretched by the node's scale
    // along the direction it points in, exact for uniform scale and for
    // parts turned by right angles.
    const glm::mat3 turn = glm::mat3_cast(rotation);
    const Vec3 axisScale(glm::length(scale * turn[0]), glm::length(scale * turn[1]),
                         glm::length(scale * turn[2]));
    Piece piece = BuildPrimitive(s, axisScale);
    piece.centre = scale * (position + rotation * s.center);
    piece.rotation = rotation;
    return piece;
}

float SmallestHalfExtent(const btCollisionShape& shape) {
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    shape.getAabb(identity, lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    return std::min({half.x(), half.y(), half.z()});
}

}  // namespace

BuiltShape ShapeBuilder::Build(const ColliderShape& shape, const Vec3& scale) {
    const Vec3 s = glm::max(glm::abs(scale), Vec3(tuning::MinimumScale));
    BuiltShape built;
    if (shape.kind != ShapeKind::Compound) {
        Piece piece = BuildPlaced(shape, s, Vec3(0), Quat(1, 0, 0, 0));
        built.root = std::move(piece.shape);
        built.centre = piece.centre;
    } else {
        std::vector<Piece> pieces;
        pieces.reserve(shape.parts.size());
        float volume = 0;
        Vec3 weighted(0);
        for (const ShapePart& part : shape.parts) {
            pieces.push_back(
                BuildPlaced(part.shape, s, part.position, glm::normalize(part.rotation)));
            volume += pieces.back().volume;
            weighted += pieces.back().volume * pieces.back().centre;
        }
        built.centre = volume > 0 ? weighted / volume : Vec3(0);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
        for (Piece& piece : pieces) {
            compound->addChildShape(ToBullet(piece.rotation, piece.centre - built.centre),
                                    piece.shape.get());
            built.parts.push_back(std::move(piece.shape));
        }
        built.root = std::move(compound);
    }
    built.smallestHalfExtent = SmallestHalfExtent(*built.root);
    return built;
}

}  // namespace ph
