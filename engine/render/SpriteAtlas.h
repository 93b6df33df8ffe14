// SpriteAtlas: the sprites of a picture atlas (AtlasAsset, the index the
// content build writes) over its decoded page textures.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/AtlasAsset.h"

namespace ph {

class SpriteAtlas {
public:
    // Sprites of `atlas` over `pages` (one texture per page, in page order;
    // each must have the size the index gives).
    static Result<std::shared_ptr<SpriteAtlas>> Create(const AtlasAsset& atlas,
                                                       std::vector<std::shared_ptr<Texture>> pages,
                                                       float pixelsPerUnit = 100);
    // Decodes the page files from `folder` (the atlas's own folder) first.
    static Result<std::shared_ptr<SpriteAtlas>> Load(const AtlasAsset& atlas,
                                                     const std::filesystem::path& folder,
                                                     float pixelsPerUnit = 100);

    // The sprite of that name, or null.
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    // Sprites whose names start with `prefix`, ordered by the number that
    // follows it ("boom_2" before "boom_10"): the frames of an animation.
    std::vector<std::shared_ptr<Sprite>> Sequence(std::string_view prefix) const;
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }

private:
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace ph
