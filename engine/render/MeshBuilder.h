// MeshBuilder: makes meshes from parametric primitives, the way items are
// modelled: a few boxes, rounded boxes, spheres, capsules, cylinders, cones
// and tori, each placed by a matrix and painted with its own vertex colour,
// merged into one mesh. Every primitive is centred on its own origin with its
// axis along +y before `placement` moves, turns and scales it (non-uniform
// scale makes ellipsoids and flattened shapes; normals follow correctly).
// Building is cheap: a toy item of five primitives is about a thousand
// vertices made in a few tens of microseconds, so items are built at load time.
// The default detail suits an item about a hundred pixels across: round
// outlines stay smooth and a heap of two hundred stays cheap to draw.
//
//   auto apple = MeshBuilder("Apple")
//       .Sphere(0.3f, red, MeshBuilder::Place({0, 0.3f, 0}, {}, {1, 0.9f, 1}))
//       .Cylinder(0.03f, 0.15f, brown, MeshBuilder::Place({0, 0.62f, 0}, {0, 0, 10}))
//       .Build();
#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Mesh");

    // A placement matrix: scale, then rotate by Euler degrees (the scene's
    // convention), then move to `position`.
    static Mat4 Place(const Vec3& position, const Vec3& eulerDegrees = {0, 0, 0},
                      const Vec3& scale = {1, 1, 1});

    // A box of `size` with sharp edges.
    MeshBuilder& Box(const Vec3& size, const Color& color, const Mat4& placement = Mat4(1));
    // A box of `size` whose edges and corners are rounded with `radius`
    // (clamped to half the smallest side); `segments` steps per quarter round.
    MeshBuilder& RoundedBox(const Vec3& size, float radius, const Color& color,
                            const Mat4& placement = Mat4(1), int segments = 2);
    // A sphere; `segments` around, `rings` from pole to pole.
    MeshBuilder& Sphere(float radius, const Color& color, const Mat4& placement = Mat4(1),
                        int segments = 16, int rings = 8);
    // A capsule along y of total `height` (at least 2 * radius).
    MeshBuilder& Capsule(float radius, float height, const Color& color,
                         const Mat4& placement = Mat4(1), int segments = 16, int rings = 4);
    // A capped cylinder along y.
    MeshBuilder& Cylinder(float radius, float height, const Color& color,
                          const Mat4& placement = Mat4(1), int segments = 16);
    // A capped cylinder whose top radius differs from its bottom radius (a
    // cup, a cupcake base); a top radius of 0 is a cone.
    MeshBuilder& Frustum(float bottomRadius, float topRadius, float height, const Color& color,
                         const Mat4& placement = Mat4(1), int segments = 16);
    // A cone along y with its tip up.
    MeshBuilder& Cone(float radius, float height, const Color& color,
                      const Mat4& placement = Mat4(1), int segments = 16) {
        return Frustum(radius, 0, height, color, placement, segments);
    }
    // A torus lying in the xz plane around y: `radius` to the tube's centre.
    MeshBuilder& Torus(float radius, float tubeRadius, const Color& color,
                       const Mat4& placement = Mat4(1), int segments = 20, int tubeSegments = 12);
    // A flat rectangle in the xz plane facing +y; uv (0,0) at its -x, +z corner.
    MeshBuilder& Quad(const Vec2& size, const Color& color, const Mat4& placement = Mat4(1));
    // A flat disc in the xz plane facing +y.
    MeshBuilder& Disc(float radius, const Color& color, const Mat4& placement = Mat4(1),
                      int segments = 24);
    // Another mesh's triangles, placed and (when given) recoloured.
    MeshBuilder& Append(const MeshData& data, const Mat4& placement = Mat4(1),
                        const Color* recolor = nullptr);

    std::size_t VertexCount() const { return data_.positions.size(); }
    std::size_t IndexCount() const { return data_.indices.size(); }
    // The arrays built so far (the builder is left empty).
    MeshData TakeData();
    // A mesh of everything built so far (the builder is left empty).
    std::shared_ptr<Mesh> Build();

private:
    struct Frame;  // placement of the primitive being built
    // One point of a profile turned around the y axis: radius, height, and
    // the normal's radial and vertical parts.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    void Lathe(const ProfilePoint* profile, int count, int segments, const Frame& frame);
    void Cap(float radius, float y, bool up, int segments, const Frame& frame);
    std::uint32_t Vertex(const Frame& frame, const Vec3& position, const Vec3& normal,
                         const Vec2& uv);
    void Triangle(const Frame& frame, std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::string name_;
    MeshData data_;
};

}  // namespace ph
