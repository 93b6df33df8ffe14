// DrawList2D: an immediate-mode list of flat things to draw over the frame in
// screen pixels (origin at the bottom-left corner, y up): rectangles,
// pictures, sprites, free triangles and text, with nested clip rectangles.
// The UI layer and the debug overlay fill the renderer's overlay list during
// a frame; it is drawn after every camera, in the order things were added,
// and emptied. Consecutive things with the same texture, material and clip
// become one draw. GL-free: a list can be built and inspected headless.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/QuadVertex.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLayout.h"

namespace ph {

// A vertex of AddTriangles.
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color32 color;
};

// How text is dressed: an outline around the letters and a soft shadow
// below them, both in pixels; line breaking and alignment.
struct TextStyle {
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, 0};
    float shadowSoftness = 0;  // 0..1
    TextLayoutOptions layout;
};

class DrawList2D {
public:
    struct Command {
        std::shared_ptr<Texture> texture;    // never null
        std::shared_ptr<Material> material;  // null: the built-in Quad shader
        bool clipped = false;
        Rect clip;  // pixels, when clipped
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    // Later things are drawn only inside `rect` (and inside the clips
    // pushed before it).
    void PushClipRect(const Rect& rect);
    void PopClipRect();

    // A filled rectangle.
    void AddRect(const Rect& rect, const Color& color);
    // Part of a texture stretched over `rect`.
    void AddImage(const std::shared_ptr<Texture>& texture, const Rect& rect, Vec2 uvTopLeft,
                  Vec2 uvBottomRight, const Color& color);
    // A sprite stretched over `rect`.
    void AddSprite(const Sprite& sprite, const Rect& rect, const Color& color);
    // Free triangles (radial fills, rounded panels): three indices each into
    // `vertices`. A material draws them with its own Quad-kind shader.
    void AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex2D> vertices,
                      std::span<const std::uint32_t> indices,
                      const std::shared_ptr<Material>& material = nullptr);
    // UTF-8 text with the top-left corner of its block at `topLeft`; returns
    // the layout drawn (its size is the block's).
    TextLayout AddText(Font& font, std::string_view text, Vec2 topLeft, float pixelSize,
                       const Color& color, const TextStyle& style = {});
    // A layout made earlier (Font::Layout), drawn at `topLeft`.
    void AddTextLayout(Font& font, const TextLayout& layout, Vec2 topLeft, const Color& color,
                       const TextStyle& style = {});

    void Clear();
    bool Empty() const { return commands_.empty(); }

    // --- for the renderer ---------------------------------------------------
    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    // Makes sure the last command draws with `texture` and `material` in
    // the current clip, then counts `indexCount` more indices into it.
    void Extend(const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
                std::uint32_t indexCount);
    void Glyphs(Font& font, const TextLayout& layout, Vec2 topLeft, Vec2 offset,
                const QuadLook& look);

    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<Rect> clips_;
};

}  // namespace ph
