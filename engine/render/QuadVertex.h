// QuadVertex: the vertex of everything drawn as flat pictures (sprites,
// particles, text, the 2D overlay), with helpers that append a quad. The
// layout matches the Quad shader kind (see ShaderLibrary).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
    Color32 outline;
    // x: 0 picture, 1 distance-field glyph; y: outline edge (0.5 = none);
    // z: extra edge softness (soft shadows); w: unused.
    Vec4 params;
};

// What a quad's pixels are: a picture, or a glyph with an optional outline.
struct QuadLook {
    Color32 color;
    Color32 outline{0, 0, 0, 0};
    Vec4 params{0, 0.5f, 0, 0};
};

// Appends the quad with corners bottom-left, bottom-right, top-right,
// top-left; `uvTopLeft` and `uvBottomRight` are texture coordinates of the
// top-left and bottom-right corners.
inline void AppendQuad(std::vector<QuadVertex>& vertices, std::vector<std::uint32_t>& indices,
                       const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl,
                       Vec2 uvTopLeft, Vec2 uvBottomRight, const QuadLook& look) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({bl, {uvTopLeft.x, uvBottomRight.y}, look.color, look.outline, look.params});
    vertices.push_back(
        {br, {uvBottomRight.x, uvBottomRight.y}, look.color, look.outline, look.params});
    vertices.push_back({tr, {uvBottomRight.x, uvTopLeft.y}, look.color, look.outline, look.params});
    vertices.push_back({tl, {uvTopLeft.x, uvTopLeft.y}, look.color, look.outline, look.params});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The outline edge of a distance-field glyph drawn with an outline
// `width` wide, where `unitsPerTexel` is how much one atlas texel measures in
// the same units as `width` and `spread` the font's field reach.
inline float OutlineEdge(float width, float unitsPerTexel, int spread) {
    if (width <= 0 || unitsPerTexel <= 0) return 0.5f;
    const float texels = width / unitsPerTexel;
    return std::max(0.02f, 0.5f - texels / (2.0f * static_cast<float>(spread)));
}

}  // namespace ph
