// Building models: the mesh sits centred on its node, the collider follows
// the collider parts (a hull of at most MaxHullPoints points, or exact
// simple shapes), and the mass follows the volume within its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/game/items/ItemsFixture.h"

namespace {

using items_test::File;
using items_test::Model;

// Builds items from short JSON part lists and compares mesh, collider and mass with numbers worked
// out by hand from the shapes. BuildOne wraps the parts into a file with one model, loads it into
// a new library and returns the built item, whose bounds and collider parts the geometry tests
// then measure. The volume and mass tests skip the JSON and fill the part structures directly. The
// last test keeps its library alive to build the same model twice.
constexpr float Pi = std::numbers::pi_v<float>;

// `fields` is raw JSON put into the model, so it must end with its own comma. The library is gone
// on return, so the item itself has to keep its mesh alive. EXPECT is used because ASSERT can't
// return from a function with a result; after a failure the caller gets an empty item with no
// mesh.
BuiltItem BuildOne(const std::string& parts, const std::string& fields = "") {
    ItemModelLibrary library;
    const ph::Result<void> added =
        library.AddFile("toys.json", File(Model("Toy_X", parts, fields)));
    EXPECT_TRUE(added.Ok()) << added.Error();
    ph::Result<BuiltItem> built = library.Build("Toy_X");
    EXPECT_TRUE(built.Ok()) << built.Error();
    return built.Ok() ? std::move(built).Value() : BuiltItem{};
}

ph::Bounds BoundsOf(const std::vector<ph::Vec3>& points) {
    ph::Bounds b;
    for (const ph::Vec3& p : points) b.Encapsulate(p);
    return b;
}

void ExpectNear(const ph::Vec3& a, const ph::Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ItemBuildTest, MeshIsCentredAndTheHullWrapsTheColliderPartsOnly) {
    // A ball off the origin with a long stem that is only a detail.
    const BuiltItem item = BuildOne(R"(
        {"shape": "sphere", "radius": 0.3, "position": [1, 2, 3], "color": "red"},
        {"shape": "cylinder", "radius": 0.02, "height": 0.4, "position": [1, 2.4, 3],
         "color": "brown", "collider": false})");
    ASSERT_NE(item.mesh, nullptr);
    // The ball spans y from 1.7 to 2.3 and the stem from 2.2 to 2.6, so the mesh is 0.9 high
    // around y = 2.15. That point moves to the origin.
    const ph::Bounds mesh = item.mesh->LocalBounds();
    ExpectNear(mesh.Center(), ph::Vec3(0), 1e-5f);
    ExpectNear(mesh.Size(), ph::Vec3(0.6f, 0.6f + 0.3f, 0.6f), 1e-4f);

    ASSERT_EQ(item.collider.kind, ph::ShapeKind::ConvexHull);
    EXPECT_LE(item.collider.points.size(), ItemModel::MaxHullPoints);
    // A lower limit as well, as a box's eight corners would have the right bounds and still be a
    // poor ball.
    EXPECT_GE(item.collider.points.size(), 20u);
    const ph::Bounds hull = BoundsOf(item.collider.points);
    // The hull is the ball's, moved with the mesh, and leaves the stem out.
    ExpectNear(hull.Size(), ph::Vec3(0.6f), 1e-4f);
    // After centring, the mesh runs from -0.45 to 0.45 in y and the ball from -0.45 to 0.15. The
    // hull therefore shares the mesh's bottom and ends 0.3 below its top.
    EXPECT_NEAR(hull.min.y, mesh.min.y, 1e-5f);
    EXPECT_NEAR(hull.max.y, mesh.max.y - 0.3f, 1e-4f);
    EXPECT_TRUE(item.collider.Check().Ok());
}

TEST(ItemBuildTest, ManyPartsStillMakeASmallHull) {
    std::string parts;
    // Seven rings are turned about x in steps of 25 degrees, from 0 to 150, so their outermost
    // points lie in many directions. Thinning the points down to the limit must not drop those
    // extremes.
    for (int i = 0; i < 7; ++i)
        parts += std::string(i ? "," : "") + R"({"shape": "torus", "radius": 0.3, "tube": 0.1, )" +
                 R"("rotation": [)" + std::to_string(i * 25) + R"(, 0, 0], "color": "red"})";
    const BuiltItem item = BuildOne(parts);
    ASSERT_EQ(item.collider.kind, ph::ShapeKind::ConvexHull);
    EXPECT_LE(item.collider.points.size(), ItemModel::MaxHullPoints);
    // The hull keeps the extremes: as wide as the mesh along every axis.
    ExpectNear(BoundsOf(item.collider.points).Size(), item.mesh->LocalBounds().Size(), 1e-4f);
}

TEST(ItemBuildTest, CompoundKeepsSimpleShapesExact) {
    const BuiltItem item = BuildOne(R"(
        {"shape": "sphere", "radius": 0.2, "position": [-0.5, 0, 0], "scale": 1.5, "color": "red"},
        {"shape": "capsule", "radius": 0.1, "height": 0.6, "position": [0.5, 0, 0],
         "rotation": [0, 0, 90], "color": "red"},
        {"shape": "roundedBox", "size": [0.2, 0.3, 0.4], "position": [0, 0.5, 0],
         "rotation": [0, 30, 0], "scale": [2, 1, 1], "color": "red"},
        {"shape": "sphere", "radius": 0.2, "position": [0, -0.5, 0], "scale": [2, 1, 1],
         "color": "red"})",
                                    R"("collider": "compound", )");
    ASSERT_EQ(item.collider.kind, ph::ShapeKind::Compound);
    // The parts keep the order of the JSON, which the indexes below rely on.
    const std::vector<ph::ShapePart>& parts = item.collider.parts;
    ASSERT_EQ(parts.size(), 4u);

    EXPECT_EQ(parts[0].shape.kind, ph::ShapeKind::Sphere);
    // An even scale goes into the radius: 0.2 * 1.5 = 0.3.
    EXPECT_NEAR(parts[0].shape.radius, 0.3f, 1e-6f);

    EXPECT_EQ(parts[1].shape.kind, ph::ShapeKind::Capsule);
    EXPECT_NEAR(parts[1].shape.radius, 0.1f, 1e-6f);
    // The height is the full length with both round ends, here 0.4 of straight side and two ends
    // of 0.1.
    EXPECT_NEAR(parts[1].shape.height, 0.6f, 1e-6f);
    // Turned to lie along x, as the mesh's capsule does.
    const ph::Vec3 along = parts[1].rotation * ph::Vec3(0, 1, 0);
    // A quarter turn about z lays the y axis along x. The sign is dropped because a capsule is the
    // same from both ends.
    EXPECT_NEAR(std::abs(along.x), 1, 1e-5f);

    EXPECT_EQ(parts[2].shape.kind, ph::ShapeKind::Box);
    // An uneven scale is exact for a box, as each side takes its own factor: 0.2 * 2 = 0.4 in x.
    // The rounding of the edges is left out of the collider.
    ExpectNear(parts[2].shape.size, ph::Vec3(0.4f, 0.3f, 0.4f), 1e-6f);

    // A squashed sphere has no exact simple shape; its hull stands in.
    EXPECT_EQ(parts[3].shape.kind, ph::ShapeKind::ConvexHull);
    EXPECT_LE(parts[3].shape.points.size(), ItemModel::MaxHullPoints);

    // Part positions are in the centred mesh's space: the ball and the
    // capsule sit symmetrically about it.
    EXPECT_NEAR(parts[0].position.x + parts[1].position.x, 0, 1e-4f);
    EXPECT_TRUE(item.collider.Check().Ok());
}

TEST(ItemBuildTest, TorusColliderIsARingWithItsHoleOpen) {
    struct Case {
        const char* name;
        const char* scale;
        ph::ShapeKind pieceKind;
    };
    // An even scale leaves the tube round, so capsules can follow it. Halving y alone flattens the
    // tube, which no capsule matches, so the pieces become hulls. The scale is pasted in as JSON
    // and may be a number or a list.
    const Case cases[] = {{"round", "1", ph::ShapeKind::Capsule},
                          {"squashed", "[1, 0.5, 1]", ph::ShapeKind::ConvexHull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltItem item =
            BuildOne(std::string(R"({"shape": "torus", "radius": 0.3, "tube": 0.1, "scale": )") +
                         c.scale + R"(, "color": "tan"})",
                     R"("collider": "compound", )");
        ASSERT_EQ(item.collider.kind, ph::ShapeKind::Compound);
        ASSERT_EQ(item.collider.parts.size(), static_cast<std::size_t>(ItemModel::TorusPieces));
        for (const ph::ShapePart& piece : item.collider.parts) {
            EXPECT_EQ(piece.shape.kind, c.pieceKind);
            // Every piece keeps away from the hole's centre.
            const ph::Vec3 at = c.pieceKind == ph::ShapeKind::Capsule
                                    ? piece.position
                                    : BoundsOf(piece.shape.points).Center();
            // A capsule's place is in its position, while a hull's is in its points, so the centre
            // of their bounds is used. The ring lies flat around y, so the distance is taken in x
            // and z, which the squashing leaves alone. The limit stays under the ring's 0.3,
            // because the middle of a piece that cuts across the curve lies a little inside it.
            EXPECT_GT(std::hypot(at.x, at.z), 0.25f);
        }
        EXPECT_TRUE(item.collider.Check().Ok());
    }
}

TEST(ItemBuildTest, VolumesOfPrimitives) {
    struct Case {
        const char* name;
        ItemPart part;
        float volume;
    };
    // `set` changes only what a case needs; the other fields keep the defaults of ItemPart.
    auto part = [](ItemPrimitive p, auto&& set) {
        ItemPart out;
        out.primitive = p;
        set(out);
        return out;
    };
    const Case cases[] = {
        {"box",
         part(ItemPrimitive::Box,
              [](ItemPart& p) {
                  p.size = {1, 2, 3};
              }),
         6},
        {"rounded box as round as it gets is a ball",
         part(ItemPrimitive::RoundedBox,
              [](ItemPart& p) {
                  p.size = ph::Vec3(1);
                  // A radius of half the side leaves no flat face, so the box is a ball of radius
                  // 0.5: 4/3 * pi * 0.125 = pi / 6.
                  p.radius = 0.5f;
              }),
         Pi / 6},
        {"rounded box barely rounded",
         part(ItemPrimitive::RoundedBox,
              [](ItemPart& p) {
                  p.size = ph::Vec3(1);
                  // So small a radius cuts away far less than the tolerance, so the full cube's
                  // volume is expected.
                  p.radius = 1e-4f;
              }),
         1},
        {"ball", part(ItemPrimitive::Sphere, [](ItemPart& p) { p.radius = 0.5f; }), Pi / 6},
        {"stretched ball",
         part(ItemPrimitive::Sphere,
              [](ItemPart& p) {
                  p.radius = 0.5f;
                  // The volume grows by the product of the three factors: 2 * pi / 6 = pi / 3.
                  p.scale = {2, 1, 1};
              }),
         Pi / 3},
        {"capsule",
         part(ItemPrimitive::Capsule,
              [](ItemPart& p) {
                  p.radius = 0.5f;
                  // The height counts the round ends. They make one ball of pi / 6 and leave a
                  // straight length of 2 - 1 = 1, which adds pi * 0.25 * 1 = pi / 4.
                  p.height = 2;
              }),
         Pi / 6 + Pi / 4},
        {"cylinder",
         part(ItemPrimitive::Cylinder,
              [](ItemPart& p) {
                  p.radius = 1;
                  p.height = 1;
              }),
         Pi},
        {"square prism",
         part(ItemPrimitive::Cylinder,
              [](ItemPart& p) {
                  p.radius = 1;
                  p.height = 1;
                  // With four segments the base is a square inside the unit circle. Its diagonal
                  // is 2, so its area is 2, and the volume must follow the polygon and not the
                  // circle.
                  p.segments = 4;
              }),
         2},
        {"cone",
         part(ItemPrimitive::Cone,
              [](ItemPart& p) {
                  p.radius = 1;
                  // A third of the cylinder around it: pi * 1 * 3 / 3 = pi.
                  p.height = 3;
              }),
         Pi},
        {"frustum",
         part(ItemPrimitive::Frustum,
              [](ItemPart& p) {
                  p.radius = 1;
                  // A frustum that narrows to a point must agree with the cone above.
                  p.topRadius = 0;
                  p.height = 3;
              }),
         Pi},
        {"torus",
         part(ItemPrimitive::Torus,
              [](ItemPart& p) {
                  p.radius = 1;
                  // The ring's volume is 2 * pi^2 * R * r^2, here 2 * pi^2 * 1 * 0.25 = pi^2 / 2.
                  p.tube = 0.5f;
              }),
         Pi * Pi / 2},
        {"disc", part(ItemPrimitive::Disc, [](ItemPart& p) { p.radius = 1; }), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance grows with volumes above 1 and stays at 1e-3 below that, so the flat disc
        // with its volume of 0 still has some room.
        EXPECT_NEAR(ItemModel::Volume(c.part), c.volume, 1e-3f * std::max(1.0f, c.volume));
    }
}

TEST(ItemBuildTest, MassFollowsVolumeWithinBounds) {
    struct Case {
        const char* name;
        float radius;
        float density;
        float mass;
    };
    // The first ball has a volume of about 0.0005 and the second about 113, so the mass limits
    // decide both. Only the third is left to density times volume, about 1.047. A change of the
    // limits or of the default density has to keep the outer two beyond them.
    const Case cases[] = {
        {"a crumb is as heavy as the lightest item", 0.05f, ItemModel::DefaultDensity,
         ItemModel::MinMass},
        {"a boulder is as heavy as the heaviest", 3, ItemModel::DefaultDensity, ItemModel::MaxMass},
        {"in between, density times volume", 0.5f, 2, 2 * Pi / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemModel m;
        ItemPart ball;
        // Only the radius is set, so this relies on a new ItemPart being a sphere with no scaling.
        ball.radius = c.radius;
        m.parts.push_back(ball);
        m.density = c.density;
        EXPECT_NEAR(m.Mass(), c.mass, 1e-4f);
    }
}

TEST(ItemBuildTest, BothItemsOfAPairShareOneMesh) {
    ItemModelLibrary library;
    ASSERT_TRUE(library.AddFile("toys.json", File(Model("Toy_Ball", items_test::MediumBall))));
    auto first = library.Build("Toy_Ball");
    auto second = library.Build("Toy_Ball");
    // Both results are checked before they are read through the arrow below.
    ASSERT_TRUE(first.Ok() && second.Ok());
    // The pointers are compared, not the shapes: the second build must reuse the mesh of the
    // first.
    EXPECT_EQ(first->mesh, second->mesh);
    // An unknown name gives an error, not an empty item.
    EXPECT_FALSE(library.Build("Toy_Unknown").Ok());
}

}  // namespace
