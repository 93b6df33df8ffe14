// FreeTypeFace: one face of a font file opened with FreeType, able to say
// which glyph stands for a character, to rasterise it as coverage and to
// shape a run of text with HarfBuzz (the glyphs a script's rules make of it:
// marks stacked, conjuncts joined, vowels reordered). The seam between the
// renderer's text and FreeType and HarfBuzz: no type of theirs leaves this
// file pair. Internal to engine/render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace ph {

// A glyph as coverage (0..255), with where it sits against the pen.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // rows from the top, `width` bytes each
    int left = 0;                        // pixels from the pen to the bitmap's left edge
    int top = 0;                         // pixels from the baseline up to the bitmap's top row
    float advance = 0;                   // pixels the pen moves after the glyph
};

// One glyph of a shaped run, in pixels at the size asked for. Glyphs come in
// visual order; `cluster` is the index (into the run's characters) of the
// first character of the cluster the glyph belongs to.
struct ShapedGlyphId {
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;  // up
};

// Vertical metrics per pixel of em size.
struct FaceMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;  // below the baseline: negative
    float lineHeight = 1.2f;
};

class FreeTypeFace {
public:
    // Opens face `faceIndex` of a font file (a .ttc holds several).
    static Result<std::shared_ptr<FreeTypeFace>> Open(const std::string& path, int faceIndex);
    // Opens a face from bytes that the face keeps.
    static Result<std::shared_ptr<FreeTypeFace>> OpenBytes(Bytes bytes, int faceIndex,
                                                           const std::string& name);

    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace();

    const std::string& Family() const { return family_; }
    const std::string& Style() const { return style_; }
    const FaceMetrics& Metrics() const { return metrics_; }
    // The glyph for `c`, or 0 when the face has none.
    std::uint32_t GlyphIndex(char32_t c) const;
    // Rasterises glyph `index` at `pixelSize` pixels per em, unhinted so it
    // scales evenly. False when FreeType refuses.
    bool Render(std::uint32_t index, int pixelSize, GlyphBitmap& out);
    // Shapes characters [first, first + count) of `text` (the rest is
    // context the shaper may look at) at `pixelSize` pixels per em, left to
    // right, the script guessed from the characters. Replaces `out`.
    void Shape(const std::u32string& text, std::size_t first, std::size_t count, int pixelSize,
               std::vector<ShapedGlyphId>& out);

    FreeTypeFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, Bytes bytes);

private:
    static Result<std::shared_ptr<FreeTypeFace>> Finish(std::shared_ptr<FT_LibraryRec_> library,
                                                        FT_FaceRec_* face, Bytes bytes);

    std::shared_ptr<FT_LibraryRec_> library_;
    FT_FaceRec_* face_;
    Bytes bytes_;  // memory faces read from here for their whole life
    std::string family_;
    std::string style_;
    FaceMetrics metrics_;
    int pixelSize_ = 0;
    // Made on the first Shape: most faces draw scripts that need none.
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
};

}  // namespace ph
