// TextLayout: a string broken into lines and turned into glyph quads, ready to
// draw or to measure. Coordinates are pixels with the origin at the top-left
// corner of the text block and y up, so every glyph lies at y <= 0.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

struct TextLayoutOptions {
    // Lines wrap to stay within this width; 0 never wraps (only "\n" breaks).
    // Latin text breaks at spaces; CJK text between characters, keeping
    // closing punctuation with the character before it.
    float maxWidth = 0;
    // Lines align within the block: maxWidth wide when given, else as wide
    // as the widest line.
    TextAlign align = TextAlign::Left;
    // Multiplies the font's line height between baselines.
    float lineSpacing = 1;
};

// One glyph's quad and where its picture lies on the font's atlas pages.
struct PlacedGlyph {
    Vec2 min{0, 0};    // bottom-left corner
    Vec2 max{0, 0};    // top-right corner
    Vec2 uvMin{0, 0};  // texture coordinates of the top-left corner
    Vec2 uvMax{0, 0};  // and of the bottom-right corner
    int page = 0;
    char32_t character = 0;
};

struct TextLine {
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float left = 0;      // x where the line starts after alignment
    float width = 0;     // without trailing spaces
    float baseline = 0;  // y of the baseline (negative)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no spaces)
    std::vector<TextLine> lines;
    float width = 0;   // the block: maxWidth when given, else the widest line
    float height = 0;  // from the first line's ascender to the last line's descender
    float pixelSize = 0;
    // Screen pixels per distance-field texel, for outline widths.
    float scale = 1;
};

}  // namespace ph
