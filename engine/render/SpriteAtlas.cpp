/*
 * Builds one Sprite for each entry of an atlas index, all sharing the page textures. Load decodes
 * the pages and passes them to Create, which checks them against the index before making any
 * sprite; either returns an error naming the atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ph {

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Create(
    const AtlasAsset& atlas, std::vector<std::shared_ptr<Texture>> pages, float pixelsPerUnit) {
    const std::string where = "atlas '" + atlas.Name() + "'";
    if (pages.size() != atlas.Pages().size())
        return Fail(where + ": " + std::to_string(atlas.Pages().size()) + " pages expected, " +
                    std::to_string(pages.size()) + " given");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const AtlasPage& page = atlas.Pages()[i];
        if (!pages[i]) return Fail(where + ": page '" + page.file + "' is missing");
        // Sprites divide index pixels by the texture's real size, so a mismatch would cut the
        // wrong picture: x 512 is 0.5 on a 1024 page but 0.25 on a 2048 one.
        if (pages[i]->Width() != page.width || pages[i]->Height() != page.height)
            return Fail(where + ": page '" + page.file + "' is " +
                        std::to_string(pages[i]->Width()) + "x" +
                        std::to_string(pages[i]->Height()) + ", the index says " +
                        std::to_string(page.width) + "x" + std::to_string(page.height));
    }
    auto result = std::make_shared<SpriteAtlas>();
    for (const AtlasSprite& s : atlas.Sprites()) {
        const Rect rect{static_cast<float>(s.x), static_cast<float>(s.y),
                        static_cast<float>(s.width), static_cast<float>(s.height)};
        auto sprite = Sprite::Create(s.name, pages[static_cast<std::size_t>(s.page)], rect,
                                     {0.5f, 0.5f}, pixelsPerUnit);
        sprite->SetBorder(Vec4(static_cast<float>(s.border[0]), static_cast<float>(s.border[1]),
                               static_cast<float>(s.border[2]), static_cast<float>(s.border[3])));
        result->sprites_.push_back(std::move(sprite));
    }
    // Moved only now, as the loop above still copies page pointers into the sprites.
    result->pages_ = std::move(pages);
    return result;
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Load(const AtlasAsset& atlas,
                                                       const std::filesystem::path& folder,
                                                       float pixelsPerUnit) {
    std::vector<std::shared_ptr<Texture>> pages;
    for (const AtlasPage& page : atlas.Pages()) {
        Result<std::shared_ptr<Texture>> t = Texture::Load((folder / page.file).string());
        // The first page that fails ends the load, and the pages already decoded are released.
        if (!t) return Fail("atlas '" + atlas.Name() + "': " + t.Error());
        (*t)->SetMipmaps(true);
        pages.push_back(std::move(t).Value());
    }
    return Create(atlas, std::move(pages), pixelsPerUnit);
}

// A linear search; with duplicate names the first in atlas order wins.
std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
    for (const auto& s : sprites_)
        if (s->Name() == name) return s;
    return nullptr;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::Sequence(std::string_view prefix) const {
    std::vector<std::pair<long, std::shared_ptr<Sprite>>> found;
    for (const auto& s : sprites_) {
        const std::string& n = s->Name();
        if (n.size() < prefix.size() || n.compare(0, prefix.size(), prefix) != 0) continue;
        // Text that doesn't start with a number counts as 0, so the prefix must include the
        // separator: "boom_" reads 2 and 10, while "boom" would read "_2" and "_10" as 0.
        found.emplace_back(std::strtol(n.c_str() + prefix.size(), nullptr, 10), s);
    }
    // Stable, so sprites with equal numbers keep their atlas order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Sprite>> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

}  // namespace ph
