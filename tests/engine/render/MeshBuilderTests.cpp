// The primitives items are built from: every triangle must face outwards
// (the renderer culls back faces, so an inside-out triangle is a hole), the
// normals must be unit length and agree with the faces, and the sizes must
// be what was asked for.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/render.h"

namespace ph {
namespace {

// Pairs each primitive's size with a function that adds it under a given placement, then builds
// every one under three placements and inspects the raw vertex arrays. The triangle check is
// shared with the test that joins two parts into one mesh and appends that mesh twice to another.
// The last test hands Mesh::Create arrays with one flaw each and expects an error naming it. Build
// empties the builder, so vertex counts must be read before it.
struct Primitive {
    const char* name;
    std::function<void(MeshBuilder&, const Mat4&)> add;
    Vec3 size;  // of the bounding box before placement
};

// Four different components, so swapped channels would show.
const Color Paint{0.2f, 0.6f, 0.9f, 1};

// The sizes follow from the arguments: a torus with radii 0.4 and 0.1 is 2 * (0.4 + 0.1) = 1
// across and 2 * 0.1 = 0.2 high. The capsule's 1.5 includes its caps, and the frustum's width
// comes from its larger radius, 2 * 0.5 = 1.
std::vector<Primitive> Primitives() {
    return {
        {"box",
         [](MeshBuilder& b, const Mat4& m) {
             b.Box({1, 2, 3}, Paint, m);
         },
         {1, 2, 3}},
        {"rounded box",
         [](MeshBuilder& b, const Mat4& m) {
             b.RoundedBox({1, 0.6f, 0.8f}, 0.2f, Paint, m);
         },
         {1, 0.6f, 0.8f}},
        {"rounded box, radius past half a side",
         [](MeshBuilder& b, const Mat4& m) {
             // Half of the 0.4 side is 0.2, so a radius of 0.5 does not fit, yet the size must
             // still come out as asked.
             b.RoundedBox({1, 0.4f, 1}, 0.5f, Paint, m);
         },
         {1, 0.4f, 1}},
        {"sphere", [](MeshBuilder& b, const Mat4& m) { b.Sphere(0.5f, Paint, m); }, {1, 1, 1}},
        {"capsule",
         [](MeshBuilder& b, const Mat4& m) { b.Capsule(0.25f, 1.5f, Paint, m); },
         {0.5f, 1.5f, 0.5f}},
        {"cylinder",
         [](MeshBuilder& b, const Mat4& m) { b.Cylinder(0.4f, 0.3f, Paint, m); },
         {0.8f, 0.3f, 0.8f}},
        {"frustum",
         [](MeshBuilder& b, const Mat4& m) { b.Frustum(0.3f, 0.5f, 0.4f, Paint, m); },
         {1, 0.4f, 1}},
        {"cone", [](MeshBuilder& b, const Mat4& m) { b.Cone(0.5f, 1, Paint, m); }, {1, 1, 1}},
        {"torus",
         [](MeshBuilder& b, const Mat4& m) { b.Torus(0.4f, 0.1f, Paint, m); },
         {1, 0.2f, 1}},
        {"quad",
         [](MeshBuilder& b, const Mat4& m) {
             b.Quad({2, 3}, Paint, m);
         },
         {2, 0, 3}},
        {"disc", [](MeshBuilder& b, const Mat4& m) { b.Disc(0.5f, Paint, m); }, {1, 0, 1}},
    };
}

// Every non-degenerate triangle's face normal points the way its vertex
// normals do; the count of those that do not is returned.
int InsideOutTriangles(const MeshData& d) {
    int bad = 0;
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty index list from
    // wrapping round to a huge limit.
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]],
                   c = d.positions[d.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area; with no area there is no
        // direction to compare.
        if (glm::length(face) < 1e-9f) continue;
        const Vec3 n =
            d.normals[d.indices[i]] + d.normals[d.indices[i + 1]] + d.normals[d.indices[i + 2]];
        // The sign is all that matters, so the summed normals need no scaling. A face at right
        // angles to them counts as bad too.
        if (glm::dot(face, n) <= 0) ++bad;
    }
    return bad;
}

TEST(MeshBuilder, PrimitivesFaceOutwardsWithUnitNormalsAndTheirSize) {
    // The second placement stretches the axes unequally, which would tilt normals that were
    // transformed like positions. The third has a negative determinant, which reverses the winding
    // unless the triangles are turned back.
    const Mat4 placements[] = {
        Mat4(1), MeshBuilder::Place({1, 2, 3}, {20, 45, 70}, {1.5f, 0.5f, 2}),
        MeshBuilder::Place({0, 0, 0}, {0, 0, 0}, {-1, 1, 1}),  // mirrored: must still face out
    };
    for (const Primitive& p : Primitives()) {
        for (std::size_t k = 0; k < std::size(placements); ++k) {
            SCOPED_TRACE(std::string(p.name) + ", placement " + std::to_string(k));
            MeshBuilder b(p.name);
            p.add(b, placements[k]);
            const MeshData d = b.TakeData();
            // These are fatal because the checks below look up normals by position index and would
            // read past a shorter array.
            ASSERT_FALSE(d.indices.empty());
            ASSERT_EQ(d.normals.size(), d.positions.size());
            ASSERT_EQ(d.colors.size(), d.positions.size());
            EXPECT_EQ(InsideOutTriangles(d), 0);
            for (const Vec3& n : d.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
            for (const Color32& c : d.colors) ASSERT_EQ(c, ToColor32(Paint));
            // Size is compared for the identity placement alone, since the second one turns and
            // stretches the bounding box.
            if (k == 0) {
                Bounds box;
                for (const Vec3& v : d.positions) box.Encapsulate(v);
                const Vec3 size = box.Size();
                EXPECT_NEAR(size.x, p.size.x, 1e-3f);
                EXPECT_NEAR(size.y, p.size.y, 1e-3f);
                EXPECT_NEAR(size.z, p.size.z, 1e-3f);
                EXPECT_NEAR(glm::length(box.Center()), 0.0f, 1e-3f);
            }
        }
    }
}

TEST(MeshBuilder, AnItemOfSeveralPrimitivesIsOneMeshWithEachPartsColour) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    MeshBuilder b("Apple");
    b.Sphere(0.3f, red, MeshBuilder::Place({0, 0.3f, 0}));
    // Taken before the cylinder goes in, so it is also the index of the cylinder's first vertex.
    const std::size_t sphereVertices = b.VertexCount();
    b.Cylinder(0.03f, 0.2f, green, MeshBuilder::Place({0, 0.65f, 0}));
    std::shared_ptr<Mesh> apple = b.Build();
    ASSERT_TRUE(apple);
    EXPECT_EQ(b.VertexCount(), 0u);
    const MeshData& d = apple->Data();
    EXPECT_EQ(d.colors.front(), ToColor32(red));
    EXPECT_EQ(d.colors[sphereVertices], ToColor32(green));
    // The sphere spans y from 0.3 - 0.3 = 0 to 0.6, and the cylinder from 0.65 - 0.1 = 0.55 to
    // 0.75.
    EXPECT_NEAR(apple->LocalBounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(apple->LocalBounds().max.y, 0.75f, 1e-4f);

    MeshBuilder pair("Pair");
    // Without a colour the appended copy keeps its vertex colours; the second copy is painted
    // green instead.
    pair.Append(d, MeshBuilder::Place({-0.5f, 0, 0}))
        .Append(d, MeshBuilder::Place({0.5f, 0, 0}), &green);
    const MeshData twice = pair.TakeData();
    EXPECT_EQ(twice.positions.size(), 2 * d.positions.size());
    EXPECT_EQ(twice.colors.front(), ToColor32(red));
    EXPECT_EQ(twice.colors.back(), ToColor32(green));
    EXPECT_EQ(InsideOutTriangles(twice), 0);
}

TEST(Mesh, CreateRefusesArraysThatDoNotFit) {
    struct Case {
        const char* name;
        MeshData data;
        const char* message;
    };
    const std::vector<Vec3> three{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The fields are positions, normals, colours, uvs and indices. With three vertices the valid
    // indices are 0 to 2, so 3 is the first one past the end.
    const Case cases[] = {
        {"index past the end", {three, {}, {}, {}, {0, 1, 3}}, "past the last vertex"},
        {"half a triangle", {three, {}, {}, {}, {0, 1}}, "multiple of three"},
        {"short normals", {three, {{0, 1, 0}}, {}, {}, {0, 1, 2}}, "normals"},
        {"long colours", {three, {}, std::vector<Color32>(4), {}, {0, 1, 2}}, "colours"},
        {"short uvs", {three, {}, {}, std::vector<Vec2>(2), {0, 1, 2}}, "uvs"},
    };
    for (const Case& c : cases) {
        Result<std::shared_ptr<Mesh>> m = Mesh::Create("Bad", c.data);
        ASSERT_FALSE(m) << c.name;
        EXPECT_NE(m.Error().find(c.message), std::string::npos) << c.name << ": " << m.Error();
        EXPECT_NE(m.Error().find("Bad"), std::string::npos) << c.name;
    }
    // Empty normals, colours and uvs are accepted; it is a filled array of the wrong length that
    // is refused.
    EXPECT_TRUE(Mesh::Create("Fine", {three, {}, {}, {}, {0, 1, 2}}));
}

}  // namespace
}  // namespace ph
