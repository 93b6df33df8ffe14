/*
 * Packs glyph coverage into square single-channel pages, in horizontal shelves filled from left to
 * right. Allocate reserves a slot and Write then copies the texels into it. Only the newest page
 * has shelves, so older pages keep their glyphs but take no more.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ph {

namespace {
constexpr int Gap = 1;  // empty texels between glyphs, so filtering never bleeds
}

GlyphAtlas::GlyphAtlas(std::string name, int pageSize)
    : name_(std::move(name)), pageSize_(std::max(64, pageSize)) {}

void GlyphAtlas::AddPage() {
    auto page = Texture::Create(name_ + " glyphs " + std::to_string(pages_.size()), pageSize_,
                                pageSize_, TextureFormat::R8);
    page->SetFilter(TextureFilter::Linear);
    pages_.push_back(std::move(page));
    shelves_.clear();
    nextShelfY_ = 0;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Allocate(int width, int height) {
    const int w = width + Gap, h = height + Gap;
    // Without this check an oversized glyph would add pages in vain. With it, the second attempt
    // below finds room on a fresh page.
    if (w > pageSize_ || h > pageSize_) return std::nullopt;
    if (pages_.empty()) AddPage();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The lowest shelf that fits without wasting much height.
        Shelf* best = nullptr;
        // A 20-texel glyph needs h = 21 and accepts shelves from 21 to 21 + 7 + 2 = 30 high.
        for (Shelf& s : shelves_)
            if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= pageSize_ &&
                (!best || s.height < best->height))
                best = &s;
        if (!best && nextShelfY_ + h <= pageSize_) {
            shelves_.push_back({nextShelfY_, h, 0});
            nextShelfY_ += h;
            best = &shelves_.back();
        }
        if (best) {
            Slot slot{static_cast<int>(pages_.size()) - 1, best->x, best->y};
            best->x += w;
            return slot;
        }
        AddPage();
    }
    return std::nullopt;
}

void GlyphAtlas::Write(const Slot& slot, const std::uint8_t* texels, int width, int height) {
    Texture& page = *pages_[static_cast<std::size_t>(slot.page)];
    auto dst = page.MutableTexels();
    // `texels` is packed tight, while page rows are pageSize_ bytes apart; the size must not
    // exceed the one allocated.
    for (int y = 0; y < height; ++y)
        std::memcpy(dst.data() +
                        static_cast<std::size_t>(slot.y + y) * static_cast<std::size_t>(pageSize_) +
                        static_cast<std::size_t>(slot.x),
                    texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    page.MarkDirty(slot.x, slot.y, width, height);
}

}  // namespace ph
