/*
 * Collects flat shapes and text as quads and triangles in one vertex list and one index list, with
 * commands that each cover a stretch of the indices. Adding calls append their geometry first and
 * call Extend after it, because Extend finds the start of a new command by counting back from the
 * end of the index list. Extend also reads the top of the clip stack, so a clip governs what is
 * added while it is on top. Text is laid out by Font and arrives here as one quad per placed
 * glyph.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace ph {

// Each stack entry is already cut down to the one below it, so the top alone is the full clip and
// a pop brings back the enclosing one. With an outer clip of x 0 to 100, pushing x 80 with width
// 50 stores x 80 with width 20.
void DrawList2D::PushClipRect(const Rect& rect) {
    Rect r = rect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(r.x, outer.x), y0 = std::max(r.y, outer.y);
        const float x1 = std::min(r.x + r.width, outer.x + outer.width);
        const float y1 = std::min(r.y + r.height, outer.y + outer.height);
        // Rectangles that don't overlap would give a negative size; clamping stores an empty clip
        // instead.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void DrawList2D::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawList2D::Extend(const std::shared_ptr<Texture>& texture,
                        const std::shared_ptr<Material>& material, std::uint32_t indexCount) {
    const std::shared_ptr<Texture>& t = texture ? texture : Texture::White();
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect{};
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Only the last command can grow, since its indices end where the new ones begin. Looking
        // further back would also change the drawing order.
        if (last.texture == t && last.material == material && last.clipped == clipped &&
            (!clipped || last.clip == clip)) {
            last.indexCount += indexCount;
            return;
        }
    }
    Command c;
    c.texture = t;
    c.material = material;
    c.clipped = clipped;
    c.clip = clip;
    // The caller has already appended its indices: with 18 in the list after a quad of 6, the new
    // command starts at 12.
    c.firstIndex = static_cast<std::uint32_t>(indices_.size()) - indexCount;
    c.indexCount = indexCount;
    commands_.push_back(std::move(c));
}

void DrawList2D::AddRect(const Rect& rect, const Color& color) {
    AddImage(Texture::White(), rect, {0, 0}, {1, 1}, color);
}

void DrawList2D::AddImage(const std::shared_ptr<Texture>& texture, const Rect& rect, Vec2 uvTopLeft,
                          Vec2 uvBottomRight, const Color& color) {
    const Vec2 a = rect.Min(), b = rect.Max();
    QuadLook look;
    look.color = ToColor32(color);
    AppendQuad(vertices_, indices_, {a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0},
               uvTopLeft, uvBottomRight, look);
    Extend(texture, nullptr, 6);
}

void DrawList2D::AddSprite(const Sprite& sprite, const Rect& rect, const Color& color) {
    AddImage(sprite.GetTexture(), rect, sprite.UvTopLeft(), sprite.UvBottomRight(), color);
}

void DrawList2D::AddTriangles(const std::shared_ptr<Texture>& texture,
                              std::span<const Vertex2D> vertices,
                              std::span<const std::uint32_t> indices,
                              const std::shared_ptr<Material>& material) {
    // The caller's indices count from its own first vertex, so they are shifted by the number of
    // vertices already held.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex2D& v : vertices)
        vertices_.push_back({{v.position, 0}, v.uv, v.color, {0, 0, 0, 0}, {0, 0.5f, 0, 0}});
    std::uint32_t added = 0;
    // One or two indices left over at the end are ignored: 7 indices make two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;  // a bad index drops its triangle, never reads past the list
        indices_.insert(indices_.end(),
                        {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        added += 3;
    }
    if (added > 0) Extend(texture, material, added);
}

TextLayout DrawList2D::AddText(Font& font, std::string_view text, Vec2 topLeft, float pixelSize,
                               const Color& color, const TextStyle& style) {
    TextLayout layout = font.Layout(text, pixelSize, style.layout);
    AddTextLayout(font, layout, topLeft, color, style);
    return layout;
}

void DrawList2D::AddTextLayout(Font& font, const TextLayout& layout, Vec2 topLeft,
                               const Color& color, const TextStyle& style) {
    // Outline widths are in pixels while the glyph field is in texels, so OutlineEdge gets the
    // layout's scale and the font's spread.
    const int spread = font.Options().spread;
    // The shadow goes in first so that the letters cover it. It is widened by the outline, when
    // there is one, to match the dressed shape.
    if (style.shadowColor.a > 0) {
        QuadLook shadow;
        shadow.color = ToColor32(style.shadowColor);
        const float width = style.outlineColor.a > 0 ? style.outlineWidth : 0;
        shadow.params = {1, OutlineEdge(width, layout.scale, spread),
                         0.25f * std::clamp(style.shadowSoftness, 0.0f, 1.0f), 0};
        Glyphs(font, layout, topLeft, style.shadowOffset, shadow);
    }
    QuadLook look;
    look.color = ToColor32(color);
    look.outline = ToColor32(style.outlineColor);
    look.params = {
        1, style.outlineColor.a > 0 ? OutlineEdge(style.outlineWidth, layout.scale, spread) : 0.5f,
        0, 0};
    Glyphs(font, layout, topLeft, {0, 0}, look);
}

// The layout's page numbers index this font's pages, so `font` has to be the one that made the
// layout. Neighbouring glyphs on one page share a command; a change of page starts another.
void DrawList2D::Glyphs(Font& font, const TextLayout& layout, Vec2 topLeft, Vec2 offset,
                        const QuadLook& look) {
    const auto& pages = font.Pages();
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= pages.size()) continue;
        const Vec2 a = topLeft + offset + g.min, b = topLeft + offset + g.max;
        AppendQuad(vertices_, indices_, {a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0},
                   g.uvMin, g.uvMax, look);
        Extend(pages[static_cast<std::size_t>(g.page)], nullptr, 6);
    }
}

// Clips are dropped too, so a push left without its pop does not reach into the next use of the
// list.
void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
}

}  // namespace ph
