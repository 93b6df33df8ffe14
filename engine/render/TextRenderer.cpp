/*
 * Lays text out lazily: setters that affect the layout only mark it dirty, and GetLayout rebuilds
 * the cached result when next asked. Colour, outline, anchor and sorting order leave the cache
 * alone. The component is in RenderWorld only between OnEnable and OnDisable.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>

#include "engine/render/RenderWorld.h"

namespace ph {

namespace {
// Layout happens at this many layout pixels per world unit; the result is
// scaled back, so the number only has to keep float precision comfortable.
constexpr float PixelsPerUnit = 100;
}  // namespace

void TextRenderer::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextRenderer::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void TextRenderer::SetFontSize(float worldUnits) {
    fontSize_ = std::max(1e-4f, worldUnits);
    dirty_ = true;
}

void TextRenderer::SetLayoutOptions(const TextLayoutOptions& options) {
    options_ = options;
    dirty_ = true;
}

const TextLayout& TextRenderer::GetLayout() {
    if (!dirty_) return layout_;
    // Cleared before the font check, so a missing font caches an empty layout until a setter marks
    // it dirty again.
    dirty_ = false;
    layout_ = {};
    if (!font_) return layout_;
    TextLayoutOptions o = options_;
    // Only maxWidth is a length; lineSpacing is a factor. A width of 0 stays 0 and still means no
    // wrapping.
    o.maxWidth *= PixelsPerUnit;
    layout_ = font_->Layout(text_, fontSize_ * PixelsPerUnit, o);
    // A font size of 0.5 is laid out at 50 pixels and comes back as 0.5. Texture coordinates are
    // not lengths and stay as they are.
    constexpr float k = 1.0f / PixelsPerUnit;
    for (PlacedGlyph& g : layout_.glyphs) {
        g.min *= k;
        g.max *= k;
    }
    for (TextLine& line : layout_.lines) {
        line.left *= k;
        line.width *= k;
        line.baseline *= k;
    }
    layout_.width *= k;
    layout_.height *= k;
    layout_.pixelSize *= k;
    layout_.scale *= k;
    return layout_;
}

void TextRenderer::OnEnable() {
    RenderWorld::Add(this);
}
void TextRenderer::OnDisable() {
    RenderWorld::Remove(this);
}

}  // namespace ph
