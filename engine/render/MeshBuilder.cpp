/*
 * Grows one set of vertex and index arrays, primitive by primitive, until they are handed over as
 * a mesh. Each shape method makes a Frame from its placement and colour, sends its points through
 * Vertex, which transforms and paints them, and its corners through Triangle, which settles the
 * winding. Round shapes are outlines in radius and height that Lathe turns around y, with Cap
 * closing flat ends. Shapes are worked out in local space with counter-clockwise triangles seen
 * from outside. Indices count from the start of the shared arrays, so each shape offsets its own
 * by what was there before.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/RenderMath.h"

namespace ph {

namespace {
constexpr float Pi = 3.14159265358979323846f;
}

// Worked out once per primitive, so the normal matrix and the determinant are not computed again
// for each vertex.
struct MeshBuilder::Frame {
    Mat4 placement;
    glm::mat3 normals;
    Color32 color;
    // Scale (-1, 1, 1) gives a negative determinant; (-1, -1, 1) gives a positive one, as two
    // flips make a turn, and needs no rewinding.
    bool mirrored;  // a negative scale turns triangles inside out
    Frame(const Mat4& m, const Color& c)
        : placement(m),
          normals(NormalMatrix(m)),
          color(ToColor32(c)),
          mirrored(glm::determinant(glm::mat3(m)) < 0) {}
};

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {}

Mat4 MeshBuilder::Place(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(EulerToQuat(eulerDegrees));
    // Scaling the columns of the rotation equals multiplying by the scale on the right, so the
    // scale acts first, along the shape's own axes. With a turn that sends local x to +y, scale.x
    // = 2 makes column 0 (0, 2, 0): the shape grows along its own x, which now points up.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

// Pushes to all four arrays together, so they keep equal lengths and one index serves them all.
std::uint32_t MeshBuilder::Vertex(const Frame& frame, const Vec3& position, const Vec3& normal,
                                  const Vec2& uv) {
    const auto index = static_cast<std::uint32_t>(data_.positions.size());
    data_.positions.push_back(Vec3(frame.placement * Vec4(position, 1)));
    Vec3 n = frame.normals * normal;
    const float len = glm::length(n);
    // Scale in the placement changes a normal's length, so it is brought back to 1. A zero normal,
    // which appended data may hold, becomes straight up instead of a division by zero.
    data_.normals.push_back(len > 0 ? n / len : Vec3(0, 1, 0));
    data_.colors.push_back(frame.color);
    data_.uvs.push_back(uv);
    return index;
}

// Callers pass corners counter-clockwise from outside in local space. Under a mirroring placement
// (0, 1, 2) is stored as (0, 2, 1), which keeps the outside facing out.
void MeshBuilder::Triangle(const Frame& frame, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (frame.mirrored) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

MeshBuilder& MeshBuilder::Box(const Vec3& size, const Color& color, const Mat4& placement) {
    const Frame frame(placement, color);
    const Vec3 h = size * 0.5f;
    // Each face: its normal n and two axes u, v with u x v = n, so the corner
    // order below runs counter-clockwise seen from outside.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Corners cannot be shared between faces, since each face needs its own normal: 6 faces of 4
    // vertices.
    data_.positions.reserve(data_.positions.size() + 24);
    for (const Face& f : faces) {
        // For size (2, 4, 6), h is (1, 2, 3). The +x face then has c = (1, 0, 0), u = (0, 2, 0)
        // and v = (0, 0, 3), and its corners run (1, -2, -3), (1, 2, -3), (1, 2, 3), (1, -2, 3).
        const Vec3 c = f.n * h;
        const Vec3 u = f.u * h, v = f.v * h;
        const std::uint32_t a = Vertex(frame, c - u - v, f.n, {0, 1});
        const std::uint32_t b = Vertex(frame, c + u - v, f.n, {1, 1});
        const std::uint32_t d = Vertex(frame, c + u + v, f.n, {1, 0});
        const std::uint32_t e = Vertex(frame, c - u + v, f.n, {0, 0});
        Triangle(frame, a, b, d);
        Triangle(frame, a, d, e);
    }
    return *this;
}

MeshBuilder& MeshBuilder::RoundedBox(const Vec3& size, float radius, const Color& color,
                                     const Mat4& placement, int segments) {
    const Vec3 h = glm::abs(size) * 0.5f;
    const float r = std::min({radius, h.x, h.y, h.z});
    // With no radius, a face point and its nearest core point coincide and the normal below would
    // have no direction. Negative radii and boxes flat along an axis end up here too.
    if (r <= 1e-6f) return Box(size, color, placement);
    segments = std::clamp(segments, 1, 32);
    const Frame frame(placement, color);
    // The surface is the set of points at distance r from this inner box. Size (1, 0.4, 1) with
    // radius 0.5 clamps r to 0.2 and leaves inner = (0.3, 0, 0.3).
    const Vec3 inner = h - Vec3(r);

    // Sample positions along one axis of half size `half`: a quarter round
    // at each end, nothing in between (the flat middle is one quad).
    auto samples = [&](float half, float in) {
        // With half = 1, in = 0.6 and two segments the samples are about -1, -0.883, -0.6, 0.6,
        // 0.883, 1: 2 * (2 + 1) values in rising order.
        std::vector<float> s;
        s.reserve(static_cast<std::size_t>(2 * (segments + 1)));
        // The ends of each round are set exactly, so a middle of zero width
        // (radius equal to half the side) is two equal samples, and skipped.
        for (int i = 0; i < segments; ++i)
            s.push_back(-in - (half - in) * std::cos(0.5f * Pi * static_cast<float>(i) /
                                                     static_cast<float>(segments)));
        s.push_back(-in);
        s.push_back(in);
        for (int i = 1; i <= segments; ++i)
            s.push_back(in + (half - in) * std::sin(0.5f * Pi * static_cast<float>(i) /
                                                    static_cast<float>(segments)));
        return s;
    };
    struct Face {
        int n, u, v;  // axis indices
        float sign;
    };
    // u x v = n * sign keeps every face counter-clockwise from outside.
    const Face faces[] = {{0, 1, 2, 1},  {0, 2, 1, -1}, {1, 2, 0, 1},
                          {1, 0, 2, -1}, {2, 0, 1, 1},  {2, 1, 0, -1}};
    for (const Face& f : faces) {
        const std::vector<float> su = samples(h[f.u], inner[f.u]);
        const std::vector<float> sv = samples(h[f.v], inner[f.v]);
        const auto nu = static_cast<std::uint32_t>(su.size());
        const auto nv = static_cast<std::uint32_t>(sv.size());
        const std::uint32_t base = static_cast<std::uint32_t>(data_.positions.size());
        for (std::uint32_t j = 0; j < nv; ++j) {
            for (std::uint32_t i = 0; i < nu; ++i) {
                Vec3 p{0};
                p[f.n] = h[f.n] * f.sign;
                p[f.u] = su[i];
                p[f.v] = sv[j];
                // The grid point on the sharp box is pulled to its nearest core point, then pushed
                // out by r. In the flat middle this gives the point back with the face's normal.
                // On a shared edge both faces start from the same p and so reach the same place
                // and normal, which closes the seam without sharing vertices.
                const Vec3 core = glm::clamp(p, -inner, inner);
                const Vec3 n = glm::normalize(p - core);
                const Vec2 uv{static_cast<float>(i) / static_cast<float>(nu - 1),
                              1.0f - static_cast<float>(j) / static_cast<float>(nv - 1)};
                Vertex(frame, core + n * r, n, uv);
            }
        }
        for (std::uint32_t j = 0; j + 1 < nv; ++j) {
            for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                const std::uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
                // Exact comparison works because the two middle samples are -in and in, equal only
                // when in is 0.
                if (su[i] == su[i + 1] || sv[j] == sv[j + 1]) continue;  // a zero-width middle
                Triangle(frame, a, b, c);
                Triangle(frame, a, c, d);
            }
        }
    }
    return *this;
}

// Needs at least two profile points, as the uv divides by count - 1. The profile must run so that
// the outside lies to its right when r points right and y up (bottom to top for a plain side), or
// the triangles face inwards.
void MeshBuilder::Lathe(const ProfilePoint* profile, int count, int segments, const Frame& frame) {
    const std::uint32_t base = static_cast<std::uint32_t>(data_.positions.size());
    // The first column is repeated at the full turn, so u can reach 1 there instead of wrapping
    // back to 0 within one quad.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < count; ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            const float t = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(t), s = std::sin(t);
            Vertex(frame, {p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s},
                   {static_cast<float>(j) / static_cast<float>(segments),
                    1.0f - static_cast<float>(i) / static_cast<float>(count - 1)});
        }
    }
    for (int i = 0; i + 1 < count; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and b lie on ring i, d and c on ring i + 1. At a cone's tip d and c coincide, so
            // only (a, d, b) is drawn; at a sphere's bottom pole a and b coincide, so only (b, d,
            // c) is.
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * columns + j;
            const std::uint32_t b = a + 1, d = a + columns, c = d + 1;
            // Skip the triangles that collapse at a pole or a tip.
            if (profile[i].r > 0) Triangle(frame, a, d, b);
            if (profile[i + 1].r > 0) Triangle(frame, b, d, c);
        }
    }
}

// Adds its own rim instead of reusing the side's, whose normals point outwards. A radius of 0, as
// at a cone's tip, adds nothing.
void MeshBuilder::Cap(float radius, float y, bool up, int segments, const Frame& frame) {
    if (radius <= 0) return;
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const std::uint32_t centre = Vertex(frame, {0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(data_.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float t = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        Vertex(frame, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f - 0.5f * s});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        // The rim runs from +x towards +z, which is clockwise seen from above, so the upward cap
        // takes it backwards.
        if (up)
            Triangle(frame, centre, first + j + 1, first + j);
        else
            Triangle(frame, centre, first + j, first + j + 1);
    }
}

MeshBuilder& MeshBuilder::Sphere(float radius, const Color& color, const Mat4& placement,
                                 int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    const Frame frame(placement, color);
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<std::size_t>(rings + 1));
    for (int i = 0; i <= rings; ++i) {
        const float phi = -0.5f * Pi + Pi * static_cast<float>(i) / static_cast<float>(rings);
        // The cosine of a float half pi is not exactly 0, and Lathe recognises a pole by its
        // radius, so both ends are set by hand.
        const float c = i == 0 || i == rings ? 0.0f : std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, radius * s, c, s});
    }
    Lathe(profile.data(), static_cast<int>(profile.size()), segments, frame);
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, const Color& color,
                                  const Mat4& placement, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 1, 128);
    const Frame frame(placement, color);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5, so the poles lie at
    // -1 and 1. A height below twice the radius gives 0, and the shape is a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<std::size_t>(2 * rings + 2));
    for (int i = 0; i <= rings; ++i) {  // the bottom half sphere, pole to equator
        const float phi =
            -0.5f * Pi + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(rings);
        const float c = i == 0 ? 0.0f : std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, -half + radius * s, c, s});
    }
    // The equator enters the profile a second time, now at +half; the strip Lathe spans between
    // the two equators is the straight side.
    for (int i = 0; i <= rings; ++i) {  // the top half, equator to pole
        const float phi = 0.5f * Pi * static_cast<float>(i) / static_cast<float>(rings);
        const float c = i == rings ? 0.0f : std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, half + radius * s, c, s});
    }
    Lathe(profile.data(), static_cast<int>(profile.size()), segments, frame);
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, const Color& color,
                                   const Mat4& placement, int segments) {
    return Frustum(radius, radius, height, color, placement, segments);
}

MeshBuilder& MeshBuilder::Frustum(float bottomRadius, float topRadius, float height,
                                  const Color& color, const Mat4& placement, int segments) {
    segments = std::clamp(segments, 3, 256);
    const Frame frame(placement, color);
    const float h = height * 0.5f;
    // The side's normal leans up as the radius shrinks towards the top.
    const Vec2 n = glm::normalize(Vec2(height, bottomRadius - topRadius));
    // A straight side has one normal for both rings. Bottom radius 1, top 0 and height 1 give (1,
    // 1) normalized, at right angles to the side's direction (-1, 1).
    const ProfilePoint side[] = {{bottomRadius, -h, n.x, n.y}, {topRadius, h, n.x, n.y}};
    Lathe(side, 2, segments, frame);
    Cap(bottomRadius, -h, false, segments, frame);
    Cap(topRadius, h, true, segments, frame);
    return *this;
}

MeshBuilder& MeshBuilder::Torus(float radius, float tubeRadius, const Color& color,
                                const Mat4& placement, int segments, int tubeSegments) {
    // Rounding tubeSegments up leaves multiples of four alone: 10 becomes 13 / 4 * 4 = 12, and 12
    // becomes 15 / 4 * 4 = 12.
    segments = std::clamp(segments, 3, 256);
    // A multiple of four samples the tube's top, bottom, inner and outer
    // rounds, so the torus is exactly as wide and thick as asked.
    tubeSegments = (std::clamp(tubeSegments, 4, 256) + 3) / 4 * 4;
    const Frame frame(placement, color);
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<std::size_t>(tubeSegments + 1));
    // From the tube's bottom round to its bottom again.
    for (int i = 0; i <= tubeSegments; ++i) {
        // A quarter of the steps brings the angle to 0, the outer round, then come top and inner.
        // This direction makes Lathe's triangles face out of the tube. The last ring repeats the
        // first in place but has the other end of v.
        const float a =
            -0.5f * Pi + 2.0f * Pi * static_cast<float>(i) / static_cast<float>(tubeSegments);
        const float c = std::cos(a), s = std::sin(a);
        profile.push_back({radius + tubeRadius * c, tubeRadius * s, c, s});
    }
    Lathe(profile.data(), static_cast<int>(profile.size()), segments, frame);
    return *this;
}

MeshBuilder& MeshBuilder::Quad(const Vec2& size, const Color& color, const Mat4& placement) {
    const Frame frame(placement, color);
    // size.y is the extent along z, as the quad lies flat.
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vec3 up{0, 1, 0};
    const std::uint32_t a = Vertex(frame, {-hx, 0, -hz}, up, {0, 1});
    const std::uint32_t b = Vertex(frame, {-hx, 0, hz}, up, {0, 0});
    const std::uint32_t c = Vertex(frame, {hx, 0, hz}, up, {1, 0});
    const std::uint32_t d = Vertex(frame, {hx, 0, -hz}, up, {1, 1});
    Triangle(frame, a, b, c);
    Triangle(frame, a, c, d);
    return *this;
}

MeshBuilder& MeshBuilder::Disc(float radius, const Color& color, const Mat4& placement,
                               int segments) {
    Cap(radius, 0, true, std::clamp(segments, 3, 256), Frame(placement, color));
    return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshData& data, const Mat4& placement,
                                 const Color* recolor) {
    // Without a recolour this colour is only a placeholder, replaced below when the data has
    // colours of its own.
    const Frame frame(placement, recolor ? *recolor : Color{});
    const auto base = static_cast<std::uint32_t>(data_.positions.size());
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        // Normals, uvs and colours may each be absent; one that is present must have an entry for
        // every position.
        const Vec3 n = data.normals.empty() ? Vec3(0, 1, 0) : data.normals[i];
        const Vec2 uv = data.uvs.empty() ? Vec2(0) : data.uvs[i];
        Vertex(frame, data.positions[i], n, uv);
        // Vertex has just pushed the frame's colour, so the source's colour overwrites the last
        // entry.
        if (!recolor && !data.colors.empty()) data_.colors.back() = data.colors[i];
    }
    // Going through Triangle rewinds the copied triangles under a mirroring placement. One or two
    // leftover indices at the end are dropped.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
        Triangle(frame, base + data.indices[i], base + data.indices[i + 1],
                 base + data.indices[i + 2]);
    return *this;
}

MeshData MeshBuilder::TakeData() {
    // The exchange puts a fresh MeshData in place, so the builder can start another mesh, still
    // under the same name.
    return std::exchange(data_, {});
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    // TakeData empties the builder whether or not Create succeeds. On failure the caller still
    // gets a mesh object, made from the name alone, and not a null pointer.
    Result<std::shared_ptr<Mesh>> mesh = Mesh::Create(name_, TakeData());
    // The builder only makes well-formed arrays.
    return mesh ? std::move(mesh).Value() : std::make_shared<Mesh>(name_);
}

}  // namespace ph
