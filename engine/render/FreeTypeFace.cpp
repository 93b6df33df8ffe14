/*
 * Opens scalable fonts from a path or from memory, then looks up, rasterises and shapes glyphs on
 * the same FreeType face. Both ways of opening take the shared library, create the raw face and
 * hand it to Finish, which gives it an owner, turns away fonts that are not scalable and fills in
 * names and metrics. Glyph numbers from GlyphIndex or Shape are what Render expects. Render
 * changes state held in the face (its current size and glyph slot), while Shape sets up its
 * HarfBuzz objects once and works in font units.
 */
#include "engine/render/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ph {

namespace {
// One FreeType library for every face alive; it goes when the last face does.
Result<std::shared_ptr<FT_LibraryRec_>> SharedLibrary() {
    // Only a weak pointer is static, so it does not keep FreeType running: the faces hold the
    // strong ones, and a call after the last is gone starts the library afresh.
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto lib = shared.lock()) return lib;
    FT_Library raw = nullptr;
    if (const FT_Error e = FT_Init_FreeType(&raw))
        return Fail("FreeType cannot start (error " + std::to_string(e) + ")");
    std::shared_ptr<FT_LibraryRec_> lib(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = lib;
    return lib;
}

// FreeType gives these lengths in 26.6 fixed point, 64 units to the pixel: 672 becomes 10.5.
float Units26(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}
}  // namespace

FreeTypeFace::FreeTypeFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, Bytes bytes)
    : library_(std::move(library)), face_(face), bytes_(std::move(bytes)) {}

FreeTypeFace::~FreeTypeFace() {
    if (buffer_) hb_buffer_destroy(buffer_);
    if (shaper_) hb_font_destroy(shaper_);
    // Members are destroyed after this body, so the face closes while library_ and bytes_, which
    // it depends on, are still alive.
    FT_Done_Face(face_);
}

Result<std::shared_ptr<FreeTypeFace>> FreeTypeFace::Finish(std::shared_ptr<FT_LibraryRec_> library,
                                                           FT_FaceRec_* face, Bytes bytes) {
    // From here `f` owns the face: a failure below drops `f`, whose destructor closes it, so the
    // callers must not.
    auto f = std::make_shared<FreeTypeFace>(std::move(library), face, std::move(bytes));
    if (!FT_IS_SCALABLE(face)) return Fail("not a scalable font");
    f->family_ = face->family_name ? face->family_name : "";
    f->style_ = face->style_name ? face->style_name : "";
    const float em = static_cast<float>(face->units_per_EM);
    // Divides font units by the em size: at 1000 units per em an ascender of 800 becomes 0.8. With
    // an em of 0 the defaults of FaceMetrics stay.
    if (em > 0) {
        f->metrics_.ascender = static_cast<float>(face->ascender) / em;
        f->metrics_.descender = static_cast<float>(face->descender) / em;
        f->metrics_.lineHeight = static_cast<float>(face->height) / em;
    }
    return f;
}

Result<std::shared_ptr<FreeTypeFace>> FreeTypeFace::Open(const std::string& path, int faceIndex) {
    Result<std::shared_ptr<FT_LibraryRec_>> lib = SharedLibrary();
    if (!lib) return Fail(lib.Error());
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Face(lib->get(), path.c_str(), faceIndex, &face))
        return Fail("font '" + path + "' face " + std::to_string(faceIndex) +
                    ": cannot be opened (FreeType error " + std::to_string(e) + ")");
    Result<std::shared_ptr<FreeTypeFace>> f = Finish(std::move(lib).Value(), face, {});
    if (!f) return Fail("font '" + path + "': " + f.Error());
    return f;
}

Result<std::shared_ptr<FreeTypeFace>> FreeTypeFace::OpenBytes(Bytes bytes, int faceIndex,
                                                              const std::string& name) {
    Result<std::shared_ptr<FT_LibraryRec_>> lib = SharedLibrary();
    if (!lib) return Fail(lib.Error());
    FT_Face face = nullptr;
    // FreeType reads from this buffer without copying it, so the moves through Finish into bytes_
    // must keep the same storage at the same address.
    if (const FT_Error e = FT_New_Memory_Face(lib->get(), bytes.data(),
                                              static_cast<FT_Long>(bytes.size()), faceIndex, &face))
        return Fail("font '" + name + "': cannot be opened (FreeType error " + std::to_string(e) +
                    ")");
    Result<std::shared_ptr<FreeTypeFace>> f =
        Finish(std::move(lib).Value(), face, std::move(bytes));
    if (!f) return Fail("font '" + name + "': " + f.Error());
    return f;
}

std::uint32_t FreeTypeFace::GlyphIndex(char32_t c) const {
    return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c));
}

bool FreeTypeFace::Render(std::uint32_t index, int pixelSize, GlyphBitmap& out) {
    // The size is state of the face, so it is set only on a change. pixelSize_ is updated after
    // success, and a refused size is tried again next time.
    if (pixelSize != pixelSize_) {
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize))) return false;
        pixelSize_ = pixelSize;
    }
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // A glyph without ink, such as a space, has no rows and passes here: it gives empty coverage
    // but still an advance. Every refusal comes before the first write to `out`.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = Units26(slot->advance.x);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                        0);
    // Goes row by row because pitch, the byte step between FreeType's rows, can differ from the
    // width, while coverage is packed tight.
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + out.width,
                  out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return true;
}

void FreeTypeFace::Shape(const std::u32string& text, std::size_t first, std::size_t count,
                         int pixelSize, std::vector<ShapedGlyphId>& out) {
    out.clear();
    if (count == 0) return;
    if (!shaper_) {
        // HarfBuzz reads the face's tables through FreeType and lays out in
        // font units (scale = units per em): unhinted, as glyphs are drawn.
        hb_face_t* face = hb_ft_face_create_referenced(face_);
        // The font takes its own reference to the HarfBuzz face, so the local one can be dropped
        // at once.
        shaper_ = hb_font_create(face);
        hb_face_destroy(face);
        const int upem = static_cast<int>(face_->units_per_EM > 0 ? face_->units_per_EM : 1000);
        hb_font_set_scale(shaper_, upem, upem);
        buffer_ = hb_buffer_create();
    }
    hb_buffer_clear_contents(buffer_);
    // Clusters count from the start of `text`, not from the run: with first = 5 they begin at 5 or
    // above.
    hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(text.data()),
                             static_cast<int>(text.size()), static_cast<unsigned>(first),
                             static_cast<int>(count));
    hb_buffer_guess_segment_properties(buffer_);
    // Has to follow the guess, which also picks a direction from the script.
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_shape(shaper_, buffer_, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
    int xScale = 0, yScale = 0;
    hb_font_get_scale(shaper_, &xScale, &yScale);
    // Turns font units into pixels: at 20 pixels and a scale of 1000, an advance of 500 becomes
    // 10.
    const float perUnit = static_cast<float>(pixelSize) / static_cast<float>(std::max(1, xScale));
    out.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyphId& g = out[i];
        // After shaping, this field holds a glyph index and no longer a character.
        g.index = info[i].codepoint;
        g.cluster = info[i].cluster;
        g.advance = static_cast<float>(pos[i].x_advance) * perUnit;
        g.offsetX = static_cast<float>(pos[i].x_offset) * perUnit;
        g.offsetY = static_cast<float>(pos[i].y_offset) * perUnit;
    }
}

}  // namespace ph
