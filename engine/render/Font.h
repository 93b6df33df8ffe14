// Font: a typeface for drawing text at any size. Glyphs are rasterised on
// first use, once, at the font's glyph size, turned into signed distance
// fields and packed onto one-channel atlas pages, so a screen of CJK text
// needs a page or two and every size and outline draws from the same glyph.
// Fonts are found by family through fontconfig (the Noto CJK families cover
// Latin, Cyrillic, Greek, Chinese, Japanese and Korean; Noto Sans Thai and
// Noto Sans Devanagari go behind them as fallbacks) or loaded from a file the
// game ships. Scripts whose glyphs combine are shaped with HarfBuzz (see
// Shape). Works headless: measuring and layout need no GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class FreeTypeFace;
class GlyphAtlas;
struct ShapedGlyphId;

struct FontOptions {
    // Pixels per em at which glyphs are rasterised; text drawn much larger
    // than about three times this starts to round its corners.
    int glyphSize = 48;
    // Distance-field reach in texels at glyph size; outlines can be up to
    // about this wide (scaled with the text).
    int spread = 6;
    // Width and height of each atlas page.
    int pageSize = 1024;
};

// What the atlas holds for one character.
struct Glyph {
    bool visible = false;  // false for spaces and characters without ink
    int page = 0;
    Vec2 uvMin{0, 0};   // top-left texture coordinate
    Vec2 uvMax{0, 0};   // bottom-right texture coordinate
    Vec2 offset{0, 0};  // quad's bottom-left corner from the pen on the baseline, glyph-size pixels
    Vec2 size{0, 0};    // quad size in glyph-size pixels
    float advance = 0;  // glyph-size pixels
};

// One glyph of shaped text, placed against its cluster's pen position.
struct ShapedGlyph {
    const Glyph* glyph = nullptr;  // lives as long as the font
    Vec2 offset{0, 0};             // from the cluster's pen on the baseline, glyph-size pixels
};

// The characters that draw as one unit: a character alone, or a letter with
// its marks, a conjunct, a reordered vowel. Lines break between clusters,
// never inside one.
struct TextCluster {
    char32_t first = 0;  // its first and last characters, for the break rules
    char32_t last = 0;
    float advance = 0;  // glyph-size pixels
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;  // 0 for a line break or a character without ink
};

class Font {
public:
    // Opens face `faceIndex` of a font file.
    static Result<std::shared_ptr<Font>> Load(const std::string& path, int faceIndex = 0,
                                              FontOptions options = {});
    // Opens a font from bytes (a font shipped in a bundle); the font keeps them.
    static Result<std::shared_ptr<Font>> LoadBytes(Bytes bytes, const std::string& name,
                                                   int faceIndex = 0, FontOptions options = {});
    // The installed font of `family` and `style`, found through fontconfig;
    // a family that is not installed is a failure.
    static Result<std::shared_ptr<Font>> LoadSystem(std::string_view family,
                                                    std::string_view style = "Regular",
                                                    FontOptions options = {});
    // The game's text face: Noto Sans CJK SC, Regular or Bold.
    static Result<std::shared_ptr<Font>> LoadDefault(bool bold = false, FontOptions options = {});

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& Family() const;
    const std::string& Style() const;
    const FontOptions& Options() const { return options_; }

    // Characters this font lacks are taken from `fallback` (then from its
    // fallbacks), drawn onto this font's pages.
    void AddFallback(std::shared_ptr<Font> fallback);

    // Vertical metrics at `pixelSize` pixels per em.
    float Ascender(float pixelSize) const;
    float Descender(float pixelSize) const;  // negative
    float LineHeight(float pixelSize) const;

    // The glyph of `c`, rasterised now if it is new. The reference lives
    // as long as the font.
    const Glyph& GetGlyph(char32_t c);
    // The clusters of UTF-8 `text` and their glyphs, appended to both lists
    // (a cluster's glyphs index `glyphs` as it is after the call). Carriage
    // returns and other control characters but "\n" are left out, a tab is
    // a space. Text in the scripts that combine glyphs (Thai, Lao, the Indic
    // scripts, Myanmar, Khmer) is shaped with HarfBuzz, a run at a time,
    // each run with the first face of the fallback chain that has its
    // characters; every other character is its own cluster of the glyph
    // GetGlyph gives, as before shaping.
    void Shape(std::string_view text, std::vector<TextCluster>& clusters,
               std::vector<ShapedGlyph>& glyphs);
    // Lines and quads of UTF-8 `text` at `pixelSize`.
    TextLayout Layout(std::string_view text, float pixelSize,
                      const TextLayoutOptions& options = {});
    // Width of the widest line of `text`, in pixels.
    float MeasureWidth(std::string_view text, float pixelSize);

    // The atlas pages (one-channel distance fields).
    const std::vector<std::shared_ptr<Texture>>& Pages() const;
    // Glyphs rasterised so far.
    std::size_t GlyphCount() const { return rasterised_.size(); }

    Font(std::shared_ptr<FreeTypeFace> face, std::string name, FontOptions options);

private:
    struct FaceGlyph {
        const FreeTypeFace* face;
        std::uint32_t index;
        bool operator==(const FaceGlyph&) const = default;
    };
    struct FaceGlyphHash {
        std::size_t operator()(const FaceGlyph& k) const {
            return std::hash<const void*>()(k.face) ^
                   (std::size_t{k.index} * 0x9e3779b97f4a7c15ull);
        }
    };
    // The first face of the fallback chain (depth first) that has `c`, and
    // its glyph; this font's own face and 0 (its "missing" box) for none.
    std::pair<FreeTypeFace*, std::uint32_t> FindFace(char32_t c) const;
    const Glyph& GlyphOf(FreeTypeFace* face, std::uint32_t index);
    Glyph Rasterise(FreeTypeFace& face, std::uint32_t index);
    void ShapeRun(const std::u32string& text, std::size_t first, std::size_t count,
                  std::vector<TextCluster>& clusters, std::vector<ShapedGlyph>& glyphs);

    std::shared_ptr<FreeTypeFace> face_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    FontOptions options_;
    std::unique_ptr<GlyphAtlas> atlas_;
    // Glyphs by face and glyph id, drawn once onto this font's pages; a
    // character and a shaped run needing the same glyph share it.
    std::unordered_map<FaceGlyph, Glyph, FaceGlyphHash> rasterised_;
    std::unordered_map<char32_t, const Glyph*> glyphs_;
    std::vector<ShapedGlyphId> shaped_;  // scratch of ShapeRun
};

}  // namespace ph
