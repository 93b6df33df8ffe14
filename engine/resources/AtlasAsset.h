// AtlasAsset: a picture atlas, i.e. many named pictures packed onto a few page
// images. The atlas is its JSON index; the page images are separate files the
// renderer decodes. The index form:
//
//   { "pages":   [ { "file": "icons_0.png", "width": 1024, "height": 512 } ],
//     "sprites": [ { "name": "coin", "page": 0, "rect": [x, y, width, height] } ] }
//
// A stretchable sprite may add "border": [left, bottom, right, top], its
// nine-slice borders in pixels (each at least 0, left + right within the
// width, bottom + top within the height).
//
// Rectangles are in pixels of their page, from the page's top-left corner with
// y growing downwards, as image files are stored. Page files are named
// relative to the atlas's own folder and may not leave it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace ph {

// One page image of an atlas.
struct AtlasPage {
    std::string file;
    int width = 0;
    int height = 0;
};

// One picture of an atlas: where it lies on which page.
struct AtlasSprite {
    std::string name;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Nine-slice borders in pixels: left, bottom, right, top (0: none).
    std::array<int, 4> border{0, 0, 0, 0};
};

// A checked atlas index: every sprite lies inside its page, names are unique.
class AtlasAsset : public Asset {
public:
    static constexpr AssetKind StaticKind = AssetKind::Atlas;

    // Parses and checks an atlas index; messages name `source` and the sprite.
    static Result<std::shared_ptr<AtlasAsset>> Parse(std::string_view jsonText, std::string name,
                                                     const std::string& source);

    // The page images, numbered by their place in the list.
    const std::vector<AtlasPage>& Pages() const { return pages_; }
    // Every sprite, in the order of the index.
    const std::vector<AtlasSprite>& Sprites() const { return sprites_; }
    // The sprite of that name, or null. The pointer lives as long as the asset.
    const AtlasSprite* FindSprite(std::string_view spriteName) const;
    // The page a sprite of this atlas lies on.
    const AtlasPage& PageOf(const AtlasSprite& sprite) const {
        return pages_[static_cast<std::size_t>(sprite.page)];
    }

    std::shared_ptr<Asset> Clone() const override;

    // An atlas from checked parts; Parse is the way in for content.
    AtlasAsset(std::string name, std::vector<AtlasPage> pages, std::vector<AtlasSprite> sprites);

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasSprite> sprites_;
    std::vector<std::size_t> byName_;  // indices into sprites_, sorted by name
};

}  // namespace ph
