#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/DistanceField.h"
#include "engine/render/FreeTypeFace.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/LineBreaks.h"
#include "engine/render/SystemFonts.h"
#include "engine/render/Utf8.h"

namespace ph {

// Sections: loading, metrics, glyphs, layout.

Font::Font(std::shared_ptr<FreeTypeFace> face, std::string name, FontOptions options)
    : face_(std::move(face)), options_(options) {
    options_.glyphSize = std::clamp(options_.glyphSize, 8, 256);
    options_.spread = std::clamp(options_.spread, 1, 32);
    options_.pageSize = std::clamp(options_.pageSize, 128, 4096);
    atlas_ = std::make_unique<GlyphAtlas>(std::move(name), options_.pageSize);
}

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::string& path, int faceIndex,
                                         FontOptions options) {
    Result<std::shared_ptr<FreeTypeFace>> face = FreeTypeFace::Open(path, faceIndex);
    if (!face) return Fail(face.Error());
    std::string name = (*face)->Family() + " " + (*face)->Style();
    return std::make_shared<Font>(std::move(face).Value(), std::move(name), options);
}

Result<std::shared_ptr<Font>> Font::LoadBytes(Bytes bytes, const std::string& name, int faceIndex,
                                              FontOptions options) {
    Result<std::shared_ptr<FreeTypeFace>> face =
        FreeTypeFace::OpenBytes(std::move(bytes), faceIndex, name);
    if (!face) return Fail(face.Error());
    return std::make_shared<Font>(std::move(face).Value(), name, options);
}

Result<std::shared_ptr<Font>> Font::LoadSystem(std::string_view family, std::string_view style,
                                               FontOptions options) {
    Result<FontFile> file = FindSystemFont(family, style);
    if (!file) return Fail(file.Error());
    return Load(file->path, file->faceIndex, options);
}

Result<std::shared_ptr<Font>> Font::LoadDefault(bool bold, FontOptions options) {
    return LoadSystem("Noto Sans CJK SC", bold ? "Bold" : "Regular", options);
}

const std::string& Font::Family() const {
    return face_->Family();
}
const std::string& Font::Style() const {
    return face_->Style();
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (fallback && fallback.get() != this) fallbacks_.push_back(std::move(fallback));
}

const std::vector<std::shared_ptr<Texture>>& Font::Pages() const {
    return atlas_->Pages();
}

float Font::Ascender(float pixelSize) const {
    return face_->Metrics().ascender * pixelSize;
}
float Font::Descender(float pixelSize) const {
    return face_->Metrics().descender * pixelSize;
}
float Font::LineHeight(float pixelSize) const {
    return face_->Metrics().lineHeight * pixelSize;
}

const Glyph& Font::GetGlyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(c, Rasterise(c)).first->second;
}

Glyph Font::Rasterise(char32_t c) {
    // The first face that has the character draws it; the chain is walked
    // depth first, so a fallback's own fallbacks count too.
    FreeTypeFace* face = nullptr;
    std::uint32_t index = 0;
    std::vector<const Font*> pending{this};
    std::vector<const Font*> seen;  // a chain that loops back is walked once
    while (!pending.empty() && !face) {
        const Font* f = pending.front();
        pending.erase(pending.begin());
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
        seen.push_back(f);
        if (const std::uint32_t i = f->face_->GlyphIndex(c)) {
            face = f->face_.get();
            index = i;
        }
        std::vector<const Font*> next;
        for (const auto& fb : f->fallbacks_) next.push_back(fb.get());
        pending.insert(pending.begin(), next.begin(), next.end());
    }
    if (!face) face = face_.get();  // glyph 0: the font's "missing" box

    Glyph g;
    GlyphBitmap bitmap;
    if (!face->Render(index, options_.glyphSize, bitmap)) return g;
    g.advance = bitmap.advance;
    if (bitmap.width == 0 || bitmap.height == 0) return g;

    const int spread = options_.spread;
    const std::vector<std::uint8_t> field = MakeDistanceField(bitmap.coverage.data(), bitmap.width,
                                                              bitmap.height, bitmap.width, spread);
    const int w = bitmap.width + 2 * spread, h = bitmap.height + 2 * spread;
    const std::optional<GlyphAtlas::Slot> slot = atlas_->Allocate(w, h);
    if (!slot) return g;
    atlas_->Write(*slot, field.data(), w, h);

    const auto page = static_cast<float>(atlas_->PageSize());
    g.visible = true;
    g.page = slot->page;
    g.uvMin = {static_cast<float>(slot->x) / page, static_cast<float>(slot->y) / page};
    g.uvMax = {static_cast<float>(slot->x + w) / page, static_cast<float>(slot->y + h) / page};
    g.offset = {static_cast<float>(bitmap.left - spread),
                static_cast<float>(bitmap.top + spread - h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    return g;
}

TextLayout Font::Layout(std::string_view text, float pixelSize, const TextLayoutOptions& options) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    const float s = pixelSize / static_cast<float>(options_.glyphSize);
    layout.scale = s;

    struct Item {
        char32_t c;
        float advance;
    };
    std::vector<Item> items;
    items.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c == U'\r') continue;
        if (c == U'\t') c = U' ';
        if (c < 0x20 && c != U'\n') continue;
        items.push_back({c, c == U'\n' ? 0.0f : GetGlyph(c).advance * s});
    }

    // Greedy line filling: break at the last allowed place before the line
    // overflows; a single word longer than the line breaks where it must.
    const float maxWidth = options.maxWidth;
    using Range = LineRange;
    std::vector<Range> ranges = BreakIntoLines(items, maxWidth);

    const float lineStep = LineHeight(pixelSize) * options.lineSpacing;
    const float ascender = Ascender(pixelSize);
    float widest = 0;
    for (Range& r : ranges) {
        // Spaces that end a line take no room.
        std::size_t end = r.end;
        while (end > r.begin && IsBreakingSpace(items[end - 1].c)) --end;
        float w = 0;
        for (std::size_t k = r.begin; k < end; ++k) w += items[k].advance;
        TextLine line;
        line.width = w;
        layout.lines.push_back(line);
        widest = std::max(widest, w);
    }
    layout.width = maxWidth > 0 ? maxWidth : widest;
    const std::size_t n = layout.lines.size();
    layout.height =
        n == 0 ? 0 : ascender - Descender(pixelSize) + static_cast<float>(n - 1) * lineStep;

    for (std::size_t li = 0; li < n; ++li) {
        TextLine& line = layout.lines[li];
        const Range& r = ranges[li];
        switch (options.align) {
            case TextAlign::Left:
                line.left = 0;
                break;
            case TextAlign::Center:
                line.left = (layout.width - line.width) * 0.5f;
                break;
            case TextAlign::Right:
                line.left = layout.width - line.width;
                break;
        }
        line.baseline = -ascender - static_cast<float>(li) * lineStep;
        line.firstGlyph = layout.glyphs.size();
        float pen = line.left;
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Glyph& g = GetGlyph(items[k].c);
            if (g.visible) {
                PlacedGlyph p;
                p.min = {pen + g.offset.x * s, line.baseline + g.offset.y * s};
                p.max = p.min + g.size * s;
                p.uvMin = g.uvMin;
                p.uvMax = g.uvMax;
                p.page = g.page;
                p.character = items[k].c;
                layout.glyphs.push_back(p);
            }
            pen += items[k].advance;
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
    }
    return layout;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) {
    float widest = 0;
    for (const TextLine& line : Layout(text, pixelSize).lines)
        widest = std::max(widest, line.width);
    return widest;
}

}  // namespace ph
