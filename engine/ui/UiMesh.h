// UiMesh: the geometry one graphic adds for a frame, in its node's own space
// (canvas units, origin at the pivot): textured triangles, and glyph quads of
// one font for texts. The UI system moves it to the screen, sorts and batches
// it into the renderer's overlay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

struct UiVertex {
    Vec2 position;  // node space
    Vec2 uv;
    Color32 color;
};

// One glyph of a text: its quad in node space and where it lies on the
// font's pages.
struct UiGlyph {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 uvMin{0, 0}, uvMax{0, 0};  // top-left and bottom-right texture coordinates
    int page = 0;
    Color32 color;
    // Canvas units per distance-field texel at the glyph's size (outlines).
    float unitsPerTexel = 1;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiGlyph> glyphs;

    void Clear() {
        vertices.clear();
        indices.clear();
        glyphs.clear();
    }
    bool Empty() const { return indices.empty() && glyphs.empty(); }
    // A quad of corners bottom-left, top-left, top-right, bottom-right with
    // texture coordinates of the lower-left and upper-right corners (v down,
    // as textures store rows from the top).
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
        vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
        vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
        vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

}  // namespace ph
