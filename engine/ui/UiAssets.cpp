/*
 * Keeps one process-wide table of named pictures and fonts and answers lookups from it. Pictures
 * come from sprites, atlases, makers that run on first request, and last a resolver; fonts are
 * registered or, for two names, loaded on demand. Each registration of a picture source raises a
 * revision number, which lets holders of a looked-up picture notice that they should look again.
 * There is no locking, so callers have to keep their calls from overlapping.
 */
#include "engine/ui/UiAssets.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AtlasAsset.h"

namespace ph {

namespace {
// The maps compare with std::less<>, so a string_view can be looked up without building a
// std::string. A path sits in sprites or in makers, not both: registering one kind erases the
// other.
struct Registry {
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, UiAssets::SpriteMaker, std::less<>> makers;
    UiAssets::SpriteResolver resolver;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::map<std::string, bool, std::less<>> fontFailed;  // logged once
    std::shared_ptr<Font> defaultFont;
    std::uint64_t pictureRevision = 1;
};
Registry& R() {
    // Built on the first call, so registrations made during static initialisation elsewhere find
    // it ready.
    static Registry r;
    return r;
}
}  // namespace

void UiAssets::RegisterAtlas(std::string name, std::shared_ptr<SpriteAtlas> atlas) {
    R().atlases[std::move(name)] = std::move(atlas);
    ++R().pictureRevision;
}

void UiAssets::RegisterSprite(std::string path, std::shared_ptr<Sprite> sprite) {
    // Must come before the next line, which moves path away.
    R().makers.erase(path);
    R().sprites[std::move(path)] = std::move(sprite);
    ++R().pictureRevision;
}

void UiAssets::RegisterSpriteMaker(std::string path, SpriteMaker maker) {
    R().sprites.erase(path);
    R().makers[std::move(path)] = std::move(maker);
    ++R().pictureRevision;
}

bool UiAssets::Knows(std::string_view path) {
    const Registry& r = R();
    if (r.sprites.contains(path) || r.makers.contains(path)) return true;
    // Splits at the last slash, as atlas names may contain slashes themselves: "ui/icons/star" is
    // the picture "star" of the atlas "ui/icons".
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return false;
    const auto it = r.atlases.find(path.substr(0, slash));
    return it != r.atlases.end() && it->second && it->second->Find(path.substr(slash + 1));
}

void UiAssets::SetSpriteResolver(SpriteResolver resolver) {
    R().resolver = std::move(resolver);
    ++R().pictureRevision;
}

std::uint64_t UiAssets::PictureRevision() {
    return R().pictureRevision;
}

// Works in two passes: the first loads and checks every atlas into `made`, the second registers
// them. An error returns during the first pass, before the registry has been touched.
Result<void> UiAssets::RegisterBundleAtlases(const AssetBundle& bundle) {
    std::map<std::string, std::shared_ptr<Texture>> textures;  // by page entry
    std::vector<std::pair<std::string, std::shared_ptr<SpriteAtlas>>> made;
    for (const std::string& entry : bundle.EntryNames()) {
        if (bundle.KindOf(entry) != AssetKind::Atlas) continue;
        Result<std::shared_ptr<AtlasAsset>> index = bundle.Load<AtlasAsset>(entry);
        if (!index) return Fail(index.Error());
        const std::filesystem::path folder = std::filesystem::path(entry).parent_path();
        std::vector<std::shared_ptr<Texture>> pages;
        for (const AtlasPage& page : (*index)->Pages()) {
            // Page files are named relative to the atlas entry and with an extension that entries
            // lack: for the entry "ui/icons", the page "UiAtlas_0.png" becomes "ui/UiAtlas_0".
            // generic_string keeps forward slashes on every platform.
            const std::string pageEntry =
                (folder / std::filesystem::path(page.file).replace_extension()).generic_string();
            // operator[] adds a null pointer for a page not met before, so null means "still to
            // decode"; atlases that share a page get the same texture.
            std::shared_ptr<Texture>& texture = textures[pageEntry];
            if (!texture) {
                if (bundle.KindOf(pageEntry) != AssetKind::Texture)
                    return Fail("asset bundle '" + bundle.Name() + "': atlas '" + entry +
                                "': page '" + page.file + "' has no picture entry");
                Result<std::shared_ptr<Texture>> decoded = Texture::Decode(
                    bundle.EntryBytes(pageEntry), pageEntry, bundle.Name() + "/" + pageEntry);
                if (!decoded) return Fail(decoded.Error());
                texture = std::move(decoded).Value();
                texture->SetMipmaps(true);
            }
            pages.push_back(texture);
        }
        Result<std::shared_ptr<SpriteAtlas>> atlas = SpriteAtlas::Create(**index, std::move(pages));
        if (!atlas) return Fail(atlas.Error());
        made.emplace_back(entry, std::move(atlas).Value());
    }
    // The bundle's pictures replace stand-ins registered on their own under
    // the same names (drawn-by-code art from before the bundle loaded).
    Registry& r = R();
    for (auto& [name, atlas] : made) {
        for (const auto& sprite : atlas->Sprites()) {
            // FindSprite looks at single sprites before atlases, so one left here would hide the
            // atlas's picture. The loop has to finish before the atlas is moved away below.
            r.sprites.erase(name + "/" + sprite->Name());
            r.makers.erase(name + "/" + sprite->Name());
        }
        RegisterAtlas(name, std::move(atlas));
    }
    return {};
}

std::shared_ptr<Sprite> UiAssets::FindSprite(std::string_view path) {
    Registry& r = R();
    // A sprite registered as null ends the search here too, without trying the atlas or the
    // resolver.
    if (auto it = r.sprites.find(path); it != r.sprites.end()) return it->second;
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) {
        if (auto it = r.atlases.find(path.substr(0, slash)); it != r.atlases.end() && it->second)
            if (auto s = it->second->Find(path.substr(slash + 1))) return s;
    }
    if (auto it = r.makers.find(path); it != r.makers.end()) {
        // Made once: the maker goes, the picture stays under its name.
        const SpriteMaker maker = std::move(it->second);
        // Erased before the call, so the maker may use the registry itself without invalidating an
        // iterator still in use. If it gives null, the search goes on to the resolver and the
        // maker is not tried again.
        r.makers.erase(it);
        if (std::shared_ptr<Sprite> made = maker()) {
            r.sprites.emplace(std::string(path), made);
            return made;
        }
    }
    // The answer is not stored, so the resolver is asked again on each lookup that gets this far.
    if (r.resolver) return r.resolver(path);
    return nullptr;
}

void UiAssets::RegisterFont(std::string name, std::shared_ptr<Font> font) {
    R().fonts[std::move(name)] = std::move(font);
}

std::shared_ptr<Font> UiAssets::FindFont(std::string_view name) {
    Registry& r = R();
    if (auto it = r.fonts.find(name); it != r.fonts.end()) return it->second;
    if (name != "regular" && name != "bold") return nullptr;
    // After one failure the name stays null without another load or log entry, until ClearAll or a
    // font registered under it.
    if (r.fontFailed.contains(name)) return nullptr;
    Result<std::shared_ptr<Font>> font = Font::LoadDefault(name == "bold");
    if (!font) {
        Log::Error("UI font '" + std::string(name) + "': " + font.Error());
        r.fontFailed[std::string(name)] = true;
        return nullptr;
    }
    // Scripts the CJK face lacks (the game's Thai and Hindi texts) come from
    // the Noto faces for them where they are installed.
    for (std::string_view family : {"Noto Sans Thai", "Noto Sans Devanagari"}) {
        // The extra faces get the main font's options. One that cannot be loaded is skipped
        // silently, as the main font works without it.
        Result<std::shared_ptr<Font>> extra =
            Font::LoadSystem(family, name == "bold" ? "Bold" : "Regular", font.Value()->Options());
        if (extra) font.Value()->AddFallback(extra.Value());
    }
    r.fonts[std::string(name)] = font.Value();
    return font.Value();
}

std::shared_ptr<Font> UiAssets::DefaultFont() {
    Registry& r = R();
    // A null result is not kept, so a "regular" font registered later is still picked up; once a
    // font is held here, a later registration does not replace it.
    if (!r.defaultFont) r.defaultFont = FindFont("regular");
    return r.defaultFont;
}

void UiAssets::SetDefaultFont(std::shared_ptr<Font> font) {
    R().defaultFont = std::move(font);
}

void UiAssets::ClearAll() {
    Registry& r = R();
    r.atlases.clear();
    r.sprites.clear();
    r.makers.clear();
    r.resolver = nullptr;
    // Counts on instead of restarting, so a revision remembered from before the clear does not
    // match by chance.
    ++r.pictureRevision;
    r.fontFailed.clear();
    r.defaultFont = nullptr;
    // Loaded system fonts stay: they are the machine's, and costly to load.
    std::erase_if(r.fonts, [](const auto& e) { return e.first != "regular" && e.first != "bold"; });
}

}  // namespace ph
