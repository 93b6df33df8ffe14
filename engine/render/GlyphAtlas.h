// GlyphAtlas: pages of one-channel texture that glyphs are packed onto as
// they are first drawn, in rows (shelves) of similar height. A new page is
// started only when the last is full, so memory follows the glyphs in use.
// Internal to engine/render.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace ph {

class GlyphAtlas {
public:
    struct Slot {
        int page = 0;
        int x = 0;
        int y = 0;
    };

    GlyphAtlas(std::string name, int pageSize);

    // Room for a width x height picture, on a new page when needed; nothing
    // when it is larger than a page.
    std::optional<Slot> Allocate(int width, int height);
    // Copies a picture (rows from the top) into its slot and marks the texels
    // for upload.
    void Write(const Slot& slot, const std::uint8_t* texels, int width, int height);

    int PageSize() const { return pageSize_; }
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }

private:
    struct Shelf {
        int y;
        int height;
        int x;
    };
    void AddPage();

    std::string name_;
    int pageSize_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<Shelf> shelves_;  // of the last page
    int nextShelfY_ = 0;
};

}  // namespace ph
