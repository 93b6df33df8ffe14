/*
 * Turns UTF-8 text into lines of placed quads and fills the atlas with the glyphs they need.
 * Layout calls Shape to get clusters, has BreakIntoLines split them, then aligns each line and
 * places its glyphs. Glyphs are made on demand by GlyphOf, and both the character cache and the
 * shaped text hold pointers into its map, so entries there must not be erased while the font
 * lives. Sizes and advances stay in glyph-size pixels until Layout scales them. Glyphs borrowed
 * from a fallback's face are rasterised with this font's options onto this font's pages.
 */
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

// Sections: loading, metrics, glyphs, shaping, layout.

Font::Font(std::shared_ptr<FreeTypeFace> face, std::string name, FontOptions options)
    : face_(std::move(face)), options_(options) {
    // Options are pulled into range before anything uses them; a glyphSize of 4 becomes 8. Layout
    // divides by glyphSize, so it must never be 0, and the atlas below has to be built from the
    // clamped page size.
    options_.glyphSize = std::clamp(options_.glyphSize, 8, 256);
    options_.spread = std::clamp(options_.spread, 1, 32);
    options_.pageSize = std::clamp(options_.pageSize, 128, 4096);
    atlas_ = std::make_unique<GlyphAtlas>(std::move(name), options_.pageSize);
}

// Defined here because the header only declares GlyphAtlas and ShapedGlyphId, and destroying the
// members needs the full types.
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
    // One font file can hold several faces, so the index found with the path has to go along with
    // it.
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

// Null and the font itself are ignored. Add fallbacks before laying out text: glyphs_ keeps the
// answer it first found for a character, even when that was the missing box.
void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (fallback && fallback.get() != this) fallbacks_.push_back(std::move(fallback));
}

const std::vector<std::shared_ptr<Texture>>& Font::Pages() const {
    return atlas_->Pages();
}

// The face's metrics are fractions of an em, so a size in pixels scales them directly: an ascender
// of 0.9 at 40 pixels is 36.
float Font::Ascender(float pixelSize) const {
    return face_->Metrics().ascender * pixelSize;
}
float Font::Descender(float pixelSize) const {
    return face_->Metrics().descender * pixelSize;
}
float Font::LineHeight(float pixelSize) const {
    return face_->Metrics().lineHeight * pixelSize;
}

// Remembers the outcome of the fallback search per character, so the chain is walked once for
// each. The stored pointer stays good as rasterised_ grows, because an unordered_map does not move
// its elements when it rehashes.
const Glyph& Font::GetGlyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return *it->second;
    const auto [face, index] = FindFace(c);
    const Glyph& g = GlyphOf(face, index);
    glyphs_.emplace(c, &g);
    return g;
}

std::pair<FreeTypeFace*, std::uint32_t> Font::FindFace(char32_t c) const {
    // The first face that has the character draws it; the chain is walked
    // depth first, so a fallback's own fallbacks count too.
    std::vector<const Font*> pending{this};
    std::vector<const Font*> seen;  // a chain that loops back is walked once
    while (!pending.empty()) {
        const Font* f = pending.front();
        pending.erase(pending.begin());
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
        seen.push_back(f);
        // Glyph index 0 means the face lacks the character, so it counts as not found here.
        if (const std::uint32_t i = f->face_->GlyphIndex(c)) return {f->face_.get(), i};
        std::vector<const Font*> next;
        for (const auto& fb : f->fallbacks_) next.push_back(fb.get());
        // Putting the fallbacks at the front, in their own order, makes the walk depth first: with
        // fallbacks A and B, where A falls back to A1, the order is this font, A, A1, B.
        pending.insert(pending.begin(), next.begin(), next.end());
    }
    return {face_.get(), 0};  // glyph 0: the font's "missing" box
}

const Glyph& Font::GlyphOf(FreeTypeFace* face, std::uint32_t index) {
    // Glyph indices only have meaning within one face, so the face is part of the key.
    const FaceGlyph key{face, index};
    auto it = rasterised_.find(key);
    if (it != rasterised_.end()) return it->second;
    // The result is stored even when it is invisible, so a glyph that failed to render or found no
    // room is not tried again.
    return rasterised_.emplace(key, Rasterise(*face, index)).first->second;
}

Glyph Font::Rasterise(FreeTypeFace& face, std::uint32_t index) {
    Glyph g;
    GlyphBitmap bitmap;
    // A glyph that can't be rendered stays invisible with no advance, so it takes no room in the
    // line.
    if (!face.Render(index, options_.glyphSize, bitmap)) return g;
    g.advance = bitmap.advance;
    // A glyph without ink, such as a space, still moves the pen but uses no atlas room.
    if (bitmap.width == 0 || bitmap.height == 0) return g;

    const int spread = options_.spread;
    const std::vector<std::uint8_t> field = MakeDistanceField(bitmap.coverage.data(), bitmap.width,
                                                              bitmap.height, bitmap.width, spread);
    // These must match the padded size MakeDistanceField returns, since Write reads the field as w
    // by h texels.
    const int w = bitmap.width + 2 * spread, h = bitmap.height + 2 * spread;
    const std::optional<GlyphAtlas::Slot> slot = atlas_->Allocate(w, h);
    // The advance is already set, so text keeps its spacing even when the atlas has no place for
    // the glyph.
    if (!slot) return g;
    atlas_->Write(*slot, field.data(), w, h);

    const auto page = static_cast<float>(atlas_->PageSize());
    g.visible = true;
    g.page = slot->page;
    g.uvMin = {static_cast<float>(slot->x) / page, static_cast<float>(slot->y) / page};
    g.uvMax = {static_cast<float>(slot->x + w) / page, static_cast<float>(slot->y + h) / page};
    // Moves the corner out by the padding, so the ink itself stays where the face put it. With
    // left 3, top 30, a bitmap 30 high and spread 6, h is 42 and the offset is (-3, -6): the ink's
    // bottom edge rests on the baseline, 6 above the quad's.
    g.offset = {static_cast<float>(bitmap.left - spread),
                static_cast<float>(bitmap.top + spread - h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    return g;
}

// --- shaping -------------------------------------------------------------------

namespace {
// Scripts whose glyphs combine (marks, conjuncts, reordering): what HarfBuzz
// shapes. Everything else keeps one glyph per character.
bool NeedsShaping(char32_t c) {
    return (c >= 0x0900 && c <= 0x0DFF) ||  // Devanagari to Sinhala
           (c >= 0x0E00 && c <= 0x0EFF) ||  // Thai, Lao
           (c >= 0x1000 && c <= 0x109F) ||  // Myanmar
           (c >= 0x1780 && c <= 0x17FF) ||  // Khmer
           (c >= 0xA8E0 && c <= 0xA8FF);    // Devanagari extended
}
// The viramas of the Indic scripts (and a joiner after one).
bool EndsInVirama(char32_t c) {
    switch (c) {
        case 0x094D:
        case 0x09CD:
        case 0x0A4D:
        case 0x0ACD:
        case 0x0B4D:
        case 0x0BCD:
        case 0x0C4D:
        case 0x0CCD:
        case 0x0D4D:
        case 0x0DCA:
        case 0x200D:
            return true;
        default:
            return false;
    }
}
// Joiners and combining marks belong to the run they follow.
bool Joins(char32_t c) {
    // U+25CC is the dotted circle that carries a mark shown alone. These characters only extend a
    // run; Shape never starts one with them.
    return c == 0x200C || c == 0x200D || (c >= 0x0300 && c <= 0x036F) || c == 0x25CC;
}
}  // namespace

void Font::Shape(std::string_view text, std::vector<TextCluster>& clusters,
                 std::vector<ShapedGlyph>& glyphs) {
    std::u32string chars;
    // A code point takes at least one byte in UTF-8, so the byte count is enough room.
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        // Dropping the carriage return makes "\r\n" a single line break.
        if (c == U'\r') continue;
        if (c == U'\t') c = U' ';
        if (c < 0x20 && c != U'\n') continue;
        chars.push_back(c);
    }
    for (std::size_t i = 0; i < chars.size();) {
        const char32_t c = chars[i];
        if (NeedsShaping(c)) {
            // The whole run is gathered before shaping, because its glyphs depend on their
            // neighbours.
            std::size_t end = i + 1;
            while (end < chars.size() && (NeedsShaping(chars[end]) || Joins(chars[end]))) ++end;
            ShapeRun(chars, i, end - i, clusters, glyphs);
            i = end;
            continue;
        }
        TextCluster k;
        k.first = k.last = c;
        // A line break gets a cluster with no glyph and no advance, so that the line breaker still
        // sees it.
        if (c != U'\n') {
            const Glyph& g = GetGlyph(c);
            k.advance = g.advance;
            // Characters without ink keep their advance but add no entry to the glyph list.
            if (g.visible) {
                k.firstGlyph = static_cast<std::uint32_t>(glyphs.size());
                k.glyphCount = 1;
                glyphs.push_back({&g, {0, 0}});
            }
        }
        clusters.push_back(k);
        ++i;
    }
}

void Font::ShapeRun(const std::u32string& text, std::size_t first, std::size_t count,
                    std::vector<TextCluster>& clusters, std::vector<ShapedGlyph>& glyphs) {
    const std::size_t end = first + count;
    for (std::size_t i = first; i < end;) {
        // A part of the run with one face: the face that has its first
        // character, for as long as that face has the characters after it.
        FreeTypeFace* face = FindFace(text[i]).first;
        // The first character is taken without a test, because FindFace may have answered with the
        // missing box; this way every part has at least one character and the loop moves on.
        std::size_t j = i + 1;
        while (j < end && face->GlyphIndex(text[j]) != 0) ++j;
        face->Shape(text, i, j - i, options_.glyphSize, shaped_);
        const std::size_t partStart = clusters.size();
        // Glyphs of one cluster value are one cluster; its characters run
        // up to the next cluster's first (or the part's end).
        for (std::size_t g = 0; g < shaped_.size();) {
            // Cluster values are used as positions in the whole of `text`, not in this part.
            const std::uint32_t cluster = shaped_[g].cluster;
            std::size_t h = g;
            TextCluster k;
            k.firstGlyph = static_cast<std::uint32_t>(glyphs.size());
            float pen = 0;
            for (; h < shaped_.size() && shaped_[h].cluster == cluster; ++h) {
                const ShapedGlyphId& s = shaped_[h];
                const Glyph& glyph = GlyphOf(face, s.index);
                // The offset is taken from the cluster's start, so it includes the advances of the
                // glyphs before it. An invisible glyph is left out but still moves the pen.
                if (glyph.visible) glyphs.push_back({&glyph, {pen + s.offsetX, s.offsetY}});
                pen += s.advance;
            }
            // Finds the nearest higher cluster value among all the glyphs, whatever order they
            // come in. With values 4, 4, 7 in a part that ends at 9, cluster 4 covers characters 4
            // to 6 and cluster 7 covers 7 and 8.
            std::size_t next = j;
            for (const ShapedGlyphId& s : shaped_)
                if (s.cluster > cluster && s.cluster < next) next = s.cluster;
            // The clamps keep both lookups within reach: the first character stays inside the
            // part, and the last is never before the cluster's own.
            k.first = text[std::min<std::size_t>(cluster, j - 1)];
            k.last = text[std::max<std::size_t>(next, cluster + 1) - 1];
            k.advance = pen;
            k.glyphCount = static_cast<std::uint32_t>(glyphs.size()) - k.firstGlyph;
            // partStart keeps the join within one part, so clusters drawn from different faces are
            // not merged.
            if (clusters.size() > partStart && EndsInVirama(clusters.back().last)) {
                // A consonant with a virama joins the next one in a
                // conjunct: one syllable, which a line never splits.
                TextCluster& syllable = clusters.back();
                // The joined glyphs were placed from their own pen, so they move along by what the
                // syllable already covers. With 20 covered, an offset of 2 becomes 22, and a
                // further advance of 18 makes 38 in all. Adding the counts works because the new
                // glyphs directly follow the syllable's in the list.
                for (std::uint32_t m = k.firstGlyph; m < k.firstGlyph + k.glyphCount; ++m)
                    glyphs[m].offset.x += syllable.advance;
                // Taking over the last character lets a chain go on: if this one ends in a virama
                // too, the next cluster joins as well.
                syllable.last = k.last;
                syllable.advance += k.advance;
                syllable.glyphCount += k.glyphCount;
            } else {
                clusters.push_back(k);
            }
            g = h;
        }
        i = j;
    }
}

// --- layout --------------------------------------------------------------------

TextLayout Font::Layout(std::string_view text, float pixelSize, const TextLayoutOptions& options) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    // From glyph-size pixels to pixels on screen: text of 24 pixels from glyphs made at 48 gives
    // 0.5.
    const float s = pixelSize / static_cast<float>(options_.glyphSize);
    layout.scale = s;

    struct Item {
        char32_t c;     // the cluster's first character
        char32_t last;  // and its last
        float advance;
        std::uint32_t firstGlyph, glyphCount;
    };
    std::vector<TextCluster> clusters;
    std::vector<ShapedGlyph> shapedGlyphs;
    clusters.reserve(text.size());
    Shape(text, clusters, shapedGlyphs);
    std::vector<Item> items;
    items.reserve(clusters.size());
    // Advances are scaled here so that BreakIntoLines compares them with maxWidth in the same
    // unit.
    for (const TextCluster& k : clusters)
        items.push_back({k.first, k.last, k.advance * s, k.firstGlyph, k.glyphCount});

    // Greedy line filling: break at the last allowed place before the line
    // overflows; a single word longer than the line breaks where it must.
    const float maxWidth = options.maxWidth;
    using Range = LineRange;
    std::vector<Range> ranges = BreakIntoLines(items, maxWidth);

    const float lineStep = LineHeight(pixelSize) * options.lineSpacing;
    const float ascender = Ascender(pixelSize);
    float widest = 0;
    // All lines are measured before any is placed, because without a maxWidth the alignment
    // depends on the widest one.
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
    // With a maxWidth the lines align within that width, even if all are shorter. For a line of
    // 120 in 200, Center starts at 40 and Right at 80.
    layout.width = maxWidth > 0 ? maxWidth : widest;
    const std::size_t n = layout.lines.size();
    // The descender is negative, so subtracting it adds its depth. With ascender 20, descender -5
    // and a step of 30, three lines are 25 + 60 = 85 high.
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
        // y points up and the block's top is 0, so baselines are negative: with the same numbers
        // they lie at -20, -50 and -80.
        line.baseline = -ascender - static_cast<float>(li) * lineStep;
        line.firstGlyph = layout.glyphs.size();
        float pen = line.left;
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Item& it = items[k];
            for (std::uint32_t gi = it.firstGlyph; gi < it.firstGlyph + it.glyphCount; ++gi) {
                const ShapedGlyph& sg = shapedGlyphs[gi];
                const Glyph& g = *sg.glyph;
                PlacedGlyph p;
                // Adds up the cluster's pen, the glyph's place in the cluster and the quad's own
                // offset; the last two are in glyph-size pixels and need the scale.
                p.min = {pen + (sg.offset.x + g.offset.x) * s,
                         line.baseline + (sg.offset.y + g.offset.y) * s};
                p.max = p.min + g.size * s;
                p.uvMin = g.uvMin;
                p.uvMax = g.uvMax;
                p.page = g.page;
                p.character = it.c;
                layout.glyphs.push_back(p);
            }
            // The pen moves once per cluster, after all its glyphs, since their offsets already
            // count from the cluster's start.
            pen += it.advance;
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
    }
    return layout;
}

// Runs a full layout, so it also rasterises any new glyphs. Spaces at the end of a line are not
// counted.
float Font::MeasureWidth(std::string_view text, float pixelSize) {
    float widest = 0;
    for (const TextLine& line : Layout(text, pixelSize).lines)
        widest = std::max(widest, line.width);
    return widest;
}

}  // namespace ph
