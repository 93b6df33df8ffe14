// FreeTypeFace: one face of a font file opened with FreeType, able to say
// which glyph stands for a character and to rasterise it as coverage. The
// seam between the renderer's text and FreeType: no FreeType type leaves this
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
};

}  // namespace ph
