/*
 * Lays out a string as positioned glyphs and hands them to the mesh. Build shapes the runs, breaks
 * them into lines and places the glyphs for one font size; GetLayout chooses that size, truncates,
 * aligns the block in the rectangle and caches the result. Layout coordinates start at the
 * rectangle's top left corner, and PopulateMesh and EndOfText move them into node space. Setters
 * that affect layout mark the cache with dirty_ and raise version_, which the separately cached
 * preferred sizes compare against.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/Font.h"
#include "engine/render/LineBreaks.h"
#include "engine/render/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiFields.h"

namespace ph {

// The laid-out block, positioned in the rectangle it was made for: x from
// the rectangle's left edge, y from its top edge (down is negative).
struct Text::Layout {
    // The line index lets GetLayout drop whole lines after placement. The text's own colour is not
    // stored here but looked up in PopulateMesh, so changing it needs no new layout.
    struct Placed {
        UiGlyph glyph;
        int line = 0;
        bool ownColor = false;  // a <color> tag chose it
        Color color;
    };
    std::vector<Placed> glyphs;
    float width = 0;   // the widest line
    float height = 0;  // first ascender to last descender
    float size = 0;    // the font size used
    int lines = 0;
    Vec2 end{0, 0};  // the pen after the last character, on its baseline
    float endBottom = 0, endTop = 0;
    // These stay relative to the top of the block; GetLayout's vertical shift does not move them.
    std::vector<float> lineBottoms;  // each line's descender line
};

namespace {
// One cluster of the text (see Font::Shape) with its run's look.
struct Item {
    char32_t c;     // the cluster's first character
    char32_t last;  // and its last
    float size;
    // Already scaled to this item's size, so advances from runs of different sizes can be added
    // up.
    float advance;
    bool ownColor;
    Color color;
    std::uint32_t firstGlyph, glyphCount;  // into the shaped glyphs
};

// Column and Row rely on the nine anchors being numbered row by row: 5 gives column 2 and row 1,
// which is middle right.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}
}  // namespace

Text::Text() = default;

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // dirty_ invalidates the placed layout and version_ the preferred sizes. A change that affects
    // layout has to touch both, or one of the caches stays stale.
    dirty_ = true;
    ++version_;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
    ++version_;
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = std::max(size, 0.0f);
    dirty_ = true;
    ++version_;
}

void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    dirty_ = true;
    ++version_;
}

void Text::SetHorizontalOverflow(HorizontalWrap wrap) {
    horizontal_ = wrap;
    dirty_ = true;
    ++version_;
}

void Text::SetVerticalOverflow(VerticalWrap wrap) {
    vertical_ = wrap;
    dirty_ = true;
    ++version_;
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    dirty_ = true;
    ++version_;
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    dirty_ = true;
    ++version_;
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    bestFit_ = on;
    // The lower bound is at least 1 and never above the upper one. Swapped bounds collapse to the
    // smaller: 40 and 10 become 10 and 10.
    minSize_ = std::max(1.0f, std::min(minSize, maxSize));
    maxSize_ = std::max(minSize_, maxSize);
    dirty_ = true;
    ++version_;
}

void Text::SetOutline(const Color& color, float width) {
    // Outline and shadow do not move glyphs, so the layout stays valid; GlyphStyle hands out the
    // current values.
    outlineColor_ = color;
    outlineWidth_ = width;
}

void Text::SetShadow(const Color& color, Vec2 offset) {
    shadowColor_ = color;
    shadowOffset_ = offset;
}

Font* Text::ResolveFont() const {
    // UiAssets keeps the default font for the run, so the pointer stays valid.
    return font_ ? font_.get() : UiAssets::DefaultFont().get();
}

// Lays the text out at one size without touching the cached layout, so best fit and the preferred
// sizes can try sizes freely. A maxWidth of 0 means no wrapping. Lines are measured in full before
// any glyph is placed, since a baseline depends on the largest size on its line and on the lines
// above it. Without a font the result has no lines and no glyphs.
Text::Layout Text::Build(float size, float maxWidth) {
    Layout out;
    out.size = size;
    Font* font = ResolveFont();
    if (!font) return out;
    const float glyphSize = static_cast<float>(font->Options().glyphSize);
    // Metrics for size 1, multiplied below by each line's largest size. The descender counts as
    // negative, being added to a baseline to reach the line's bottom.
    const float unitAscender = font->Ascender(1), unitDescender = font->Descender(1);
    const float unitLine = font->LineHeight(1);

    std::vector<RichTextRun> runs;
    if (richText_)
        runs = RichText::Parse(text_);
    else
        runs.push_back({text_, std::nullopt, std::nullopt});
    std::vector<Item> items;
    items.reserve(text_.size());
    std::vector<TextCluster> clusters;
    std::vector<ShapedGlyph> shaped;
    // A <size> tag is a size at the text's own size; best fit scales tags too.
    const float tagScale = fontSize_ > 0 ? size / fontSize_ : 1;
    for (const RichTextRun& run : runs) {
        // With a fontSize_ of 20 and best fit trying 30, a tag of size 10 is laid out at 15,
        // keeping its proportion to the text around it.
        const float s = run.size ? *run.size * tagScale : size;
        // Each run is shaped on its own: a tag ends a cluster.
        clusters.clear();
        // Only the clusters are cleared between runs. The shaped glyphs have to stay, because
        // items refer to them by index until the placement pass.
        font->Shape(run.text, clusters, shaped);
        for (const TextCluster& k : clusters)
            items.push_back({k.first, k.last, s, k.advance * s / glyphSize, run.color.has_value(),
                             run.color.value_or(Color{}), k.firstGlyph, k.glyphCount});
    }

    // Greedy line filling as the renderer's own layout does, across runs of
    // different sizes.
    using Range = LineRange;
    std::vector<Range> ranges = BreakIntoLines(items, maxWidth);

    // Line metrics from the largest size on each line.
    struct LineInfo {
        float width = 0, ascender = 0, descender = 0, step = 0, baseline = 0;
    };
    std::vector<LineInfo> lines(ranges.size());
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const Range& r = ranges[li];
        float largest = 0;
        for (std::size_t k = r.begin; k < r.end; ++k) largest = std::max(largest, items[k].size);
        // A line with no items has no size of its own, so it takes the text's size and still gets
        // its height.
        if (largest <= 0) largest = size;
        // Spaces at the end of a line do not count towards its width, so they cannot push centred
        // or right-aligned text aside. With advances of 10, 10 and a final space of 5, the width
        // is 20.
        std::size_t end = r.end;
        while (end > r.begin && IsBreakingSpace(items[end - 1].c)) --end;
        float w = 0;
        for (std::size_t k = r.begin; k < end; ++k) w += items[k].advance;
        lines[li] = {w, unitAscender * largest, unitDescender * largest,
                     unitLine * largest * lineSpacing_, 0};
        out.width = std::max(out.width, w);
    }
    float baseline = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // The first baseline lies one ascender below the top, untouched by line spacing; later
        // lines go down by their own step. With an ascender of 30, a step of 40 and a descender of
        // -10, two lines have baselines at -30 and -70 and a height of 80.
        baseline = li == 0 ? -lines[0].ascender : baseline - lines[li].step;
        lines[li].baseline = baseline;
    }
    out.lines = static_cast<int>(lines.size());
    // From the top of the first line (0, its ascender above its baseline) to
    // the bottom of the last.
    out.height = lines.empty() ? 0 : -(baseline + lines.back().descender);

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LineInfo& line = lines[li];
        const Range& r = ranges[li];
        float pen = 0;
        if (maxWidth > 0 || Column(alignment_) != 0) {
            const float room = maxWidth > 0 ? maxWidth : 0;
            if (Column(alignment_) == 1) pen = (room - line.width) * 0.5f;
            if (Column(alignment_) == 2) pen = room - line.width;
        }
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Item& it = items[k];
            const float s = it.size / glyphSize;
            for (std::uint32_t gi = it.firstGlyph; gi < it.firstGlyph + it.glyphCount; ++gi) {
                const ShapedGlyph& sg = shaped[gi];
                const Glyph& g = *sg.glyph;
                Layout::Placed p;
                // Offsets are in the font's own glyph size, and s converts them to canvas units.
                p.glyph.min = {pen + (sg.offset.x + g.offset.x) * s,
                               line.baseline + (sg.offset.y + g.offset.y) * s};
                p.glyph.max = p.glyph.min + g.size * s;
                p.glyph.uvMin = g.uvMin;
                p.glyph.uvMax = g.uvMax;
                p.glyph.page = g.page;
                p.glyph.unitsPerTexel = s;
                p.line = static_cast<int>(li);
                p.ownColor = it.ownColor;
                p.color = it.color;
                out.glyphs.push_back(p);
            }
            // The pen moves once per cluster, so the glyphs of one cluster share a pen position
            // and differ only by their offsets.
            pen += it.advance;
        }
        out.lineBottoms.push_back(line.baseline + line.descender);
        if (li + 1 == lines.size()) {
            // The pen has passed any trailing spaces here, unlike line.width, so a caret placed at
            // the end moves on when a space is typed.
            out.end = {pen, line.baseline};
            out.endBottom = line.baseline + line.descender;
            out.endTop = line.baseline + line.ascender;
        }
    }
    return out;
}

const Text::Layout& Text::GetLayout() {
    const Rect rect = GetRectTransform().GetRect();
    const Vec2 size{rect.width, rect.height};
    // Only the rectangle's size matters, as glyphs are stored relative to its corner. Moving the
    // rectangle reuses the layout.
    if (!dirty_ && layout_ && size == layoutFor_) return *layout_;
    // Build takes 0 as no wrapping, so a rectangle with no width passes a tiny positive width to
    // keep wrapping on.
    const float wrapWidth = horizontal_ == HorizontalWrap::Wrap ? std::max(rect.width, 1e-3f) : 0;
    Layout best;
    if (bestFit_) {
        // The largest whole size that fits, by halving the range.
        int lo = static_cast<int>(std::floor(minSize_)), hi = static_cast<int>(std::ceil(maxSize_));
        // The smallest size is built first, so there is a result even when nothing fits.
        // Fractional bounds widen outwards: 10.5 to 20.2 searches 10 to 21.
        best = Build(static_cast<float>(lo), wrapWidth);
        while (lo < hi) {
            // Rounding up is what ends the loop: with lo 10 and hi 11, rounding down would try 10
            // again and again. From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
            const int mid = (lo + hi + 1) / 2;
            Layout l = Build(static_cast<float>(mid), wrapWidth);
            // Width is checked only for unwrapped text; wrapped text is judged by height alone.
            // The small margin absorbs rounding errors.
            const bool fits =
                l.height <= rect.height + 1e-3f && (wrapWidth > 0 || l.width <= rect.width + 1e-3f);
            if (fits) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid - 1;
            }
        }
    } else {
        best = Build(fontSize_, wrapWidth);
    }
    // Horizontal placement of an overflowing text: it aligns in the rectangle.
    if (wrapWidth <= 0 && Column(alignment_) != 0) {
        // Build aligned lines against width 0; shift them into the rectangle.
        const float shift = Column(alignment_) == 1 ? rect.width * 0.5f : rect.width;
        for (auto& p : best.glyphs) {
            p.glyph.min.x += shift;
            p.glyph.max.x += shift;
        }
        best.end.x += shift;
    }
    // Truncate keeps the lines that fit the rectangle from the top (at least
    // the first); the block aligns as the lines kept.
    if (vertical_ == VerticalWrap::Truncate && best.height > rect.height + 1e-3f &&
        !best.lineBottoms.empty()) {
        // In a rectangle 90 high, line bottoms at -40, -80 and -120 keep two lines and give a
        // block height of 80. Counting starts at 1, so the first line stays even if it is too
        // tall.
        std::size_t kept = 1;
        while (kept < best.lineBottoms.size() && best.lineBottoms[kept] >= -rect.height - 1e-3f)
            ++kept;
        std::erase_if(best.glyphs, [&](const Layout::Placed& p) {
            return static_cast<std::size_t>(p.line) >= kept;
        });
        best.height = -best.lineBottoms[kept - 1];
        best.lines = static_cast<int>(kept);
    }
    // Vertical placement in the rectangle.
    float top = 0;
    // In a rectangle 100 high, a block of 40 moves down by 30 for the middle and 60 for the lower
    // row. A block of 140 gives +20 for the middle, so it sticks out equally above and below.
    if (Row(alignment_) == 1) top = -(rect.height - best.height) * 0.5f;
    if (Row(alignment_) == 2) top = -(rect.height - best.height);
    if (top != 0) {
        for (auto& p : best.glyphs) {
            p.glyph.min.y += top;
            p.glyph.max.y += top;
        }
        best.end.y += top;
        best.endBottom += top;
        best.endTop += top;
    }
    // The reference returned below lasts only until a later call rebuilds the layout. A shared_ptr
    // can hold Layout although the header only declares it.
    layout_ = std::make_shared<Layout>(std::move(best));
    layoutFor_ = size;
    dirty_ = false;
    return *layout_;
}

float Text::ResolvedFontSize() {
    return GetLayout().size;
}

float Text::PreferredWidth() {
    // version_ starts at 1 and widthFor_ at 0, so the first call always measures. The size
    // measured is fontSize_, even with best fit on.
    if (widthFor_ != version_) {
        preferredWidth_ = Build(fontSize_, 0).width;
        widthFor_ = version_;
    }
    return preferredWidth_;
}

float Text::PreferredHeight() {
    const Rect rect = GetRectTransform().GetRect();
    const float wrap = horizontal_ == HorizontalWrap::Wrap ? std::max(rect.width, 1e-3f) : 0;
    // Wrapping makes the height depend on the width too, so either a new version or a new wrap
    // width measures again.
    if (heightFor_ != version_ || heightWidth_ != wrap) {
        preferredHeight_ = Build(fontSize_, wrap).height;
        heightFor_ = version_;
        heightWidth_ = wrap;
    }
    return preferredHeight_;
}

void Text::SetNativeSize() {
    RectTransform& rt = GetRectTransform();
    // Width goes first because PreferredHeight wraps to the rectangle's current width.
    rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, PreferredWidth());
    rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, PreferredHeight());
}

int Text::LineCount() {
    return GetLayout().lines;
}

Vec2 Text::EndOfText(float& lineBottom, float& lineTop) {
    const Layout& l = GetLayout();
    const Rect rect = GetRectTransform().GetRect();
    // Here y grows upwards from the rectangle's bottom edge. With rect.y at -50 and a height of
    // 100 the top is at 50, so an endBottom of -40 becomes 10.
    const Vec2 topLeft{rect.x, rect.y + rect.height};
    lineBottom = topLeft.y + l.endBottom;
    lineTop = topLeft.y + l.endTop;
    return topLeft + l.end;
}

std::shared_ptr<Texture> Text::MainTexture() const {
    Font* f = ResolveFont();
    // Gives the first page only; each glyph carries its own page number in the mesh.
    if (!f || f->Pages().empty()) return nullptr;
    return f->Pages().front();
}

Font* Text::GlyphFont() const {
    return ResolveFont();
}

void Text::GlyphStyle(Color& outline, float& outlineWidth, Color& shadow,
                      Vec2& shadowOffset) const {
    outline = outlineColor_;
    outlineWidth = outlineWidth_;
    shadow = shadowColor_;
    shadowOffset = shadowOffset_;
}

void Text::PopulateMesh(UiMesh& mesh, const Color& multiply) {
    if (text_.empty()) return;
    const Layout& l = GetLayout();
    const Rect rect = GetRectTransform().GetRect();
    const Vec2 topLeft{rect.x, rect.y + rect.height};
    const Color& own = GetColor();
    for (const Layout::Placed& p : l.glyphs) {
        UiGlyph g = p.glyph;
        g.min += topLeft;
        g.max += topLeft;
        // A colour tag replaces the text's colour, but multiply still applies, so a multiply alpha
        // of 0.5 also halves tagged glyphs.
        const Color& c = p.ownColor ? p.color : own;
        g.color =
            ToColor32({c.r * multiply.r, c.g * multiply.g, c.b * multiply.b, c.a * multiply.a});
        mesh.glyphs.push_back(g);
    }
}

Result<void> Text::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadGraphicFields(fields); !r) return r;
    if (auto r = fields.Read("text", text_); !r) return r;
    if (auto r = fields.Read("fontSize", fontSize_); !r) return r;
    // A negative size in a prefab is an error, whereas SetFontSize raises it to 0.
    if (fontSize_ < 0) return Fail("field 'fontSize': expected a size of 0 or more");
    std::string fontName;
    if (auto r = fields.Read("font", fontName); !r) return r;
    if (!fontName.empty()) {
        font_ = UiAssets::FindFont(fontName);
        if (!font_) return Fail("field 'font': no font '" + fontName + "'");
    }
    if (auto r = uifields::ReadEnum(fields, "alignment", uifields::TextAnchorNames(), alignment_);
        !r)
        return r;
    static constexpr std::string_view horizontal[] = {"wrap", "overflow"};
    if (auto r = uifields::ReadEnum(fields, "horizontalOverflow", horizontal, horizontal_); !r)
        return r;
    static constexpr std::string_view vertical[] = {"truncate", "overflow"};
    if (auto r = uifields::ReadEnum(fields, "verticalOverflow", vertical, vertical_); !r) return r;
    if (auto r = fields.Read("lineSpacing", lineSpacing_); !r) return r;
    if (auto r = fields.Read("richText", richText_); !r) return r;
    // Read into locals so that SetBestFit can put the bounds in order before they are stored.
    bool bestFit = bestFit_;
    float minSize = minSize_, maxSize = maxSize_;
    if (auto r = fields.Read("bestFit", bestFit); !r) return r;
    if (auto r = fields.Read("minSize", minSize); !r) return r;
    if (auto r = fields.Read("maxSize", maxSize); !r) return r;
    SetBestFit(bestFit, minSize, maxSize);
    if (auto r = uifields::ReadColor(fields, "outlineColor", outlineColor_); !r) return r;
    if (auto r = fields.Read("outlineWidth", outlineWidth_); !r) return r;
    if (auto r = uifields::ReadColor(fields, "shadowColor", shadowColor_); !r) return r;
    if (auto r = fields.Read("shadowOffset", shadowOffset_); !r) return r;
    // The fields above were written directly, without their setters, so both caches are
    // invalidated here.
    dirty_ = true;
    ++version_;
    return {};
}

}  // namespace ph
