// UiAssets: where UI pictures and fonts are found by name, for prefabs
// ("sprite": "icons/coin") and code. Sprites are named "atlas/sprite" after
// an atlas registered under "atlas", or by a path registered on its own; a
// resolver the game sets (its asset bundles) is asked for names not found.
// Fonts are named too: "regular" and "bold" are the game's text face, loaded
// on first use, with Noto Sans Thai and Noto Sans Devanagari behind it for
// the scripts the CJK face lacks, where those are installed. Engine::Reset leaves registrations
// alone (they describe content, not a run); ClearAll drops them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ph {

class AssetBundle;
class Font;
class Sprite;
class SpriteAtlas;

class UiAssets {
public:
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(std::string_view path)>;
    using SpriteMaker = std::function<std::shared_ptr<Sprite>()>;

    static void RegisterAtlas(std::string name, std::shared_ptr<SpriteAtlas> atlas);
    static void RegisterSprite(std::string path, std::shared_ptr<Sprite> sprite);
    // Registers a picture that is made the first time it is asked for: art
    // drawn by code costs nothing until a window shows it, and nothing at
    // all once an atlas or a sprite of the same name replaces it. A maker
    // that gives null leaves the name unknown.
    static void RegisterSpriteMaker(std::string path, SpriteMaker maker);
    // Whether a sprite, an atlas picture or a maker answers to `path`,
    // without making anything or asking the resolver.
    static bool Knows(std::string_view path);
    static void SetSpriteResolver(SpriteResolver resolver);
    // Registers every picture atlas of `bundle` (its atlas entries, the "ui"
    // bundle's "icons", "ui" and "chest") under its entry name, so prefabs
    // name their pictures "icons/star". An index's page "UiAtlas_0.png" is
    // the bundle's entry "UiAtlas_0" beside it; each page is decoded once.
    // Nine-slice borders come with the index. The atlases' pictures replace
    // sprites registered on their own under the same names (stand-in art).
    // A broken atlas or page fails naming it, and then none of the bundle's
    // atlases is registered.
    static Result<void> RegisterBundleAtlases(const AssetBundle& bundle);
    // The sprite of "atlas/name" (or a registered path), or null.
    static std::shared_ptr<Sprite> FindSprite(std::string_view path);
    // Counts the registrations of pictures (atlases, sprites, the resolver):
    // images set by name look theirs up again when it has changed.
    static std::uint64_t PictureRevision();

    static void RegisterFont(std::string name, std::shared_ptr<Font> font);
    // The font of that name ("regular" and "bold" load the game's face on
    // first use), or null when unknown or not loadable.
    static std::shared_ptr<Font> FindFont(std::string_view name);
    // The font texts use when they name none ("regular" unless replaced).
    static std::shared_ptr<Font> DefaultFont();
    static void SetDefaultFont(std::shared_ptr<Font> font);

    static void ClearAll();
};

}  // namespace ph
