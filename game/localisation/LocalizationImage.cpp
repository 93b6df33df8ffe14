/*
 * Loads a picture per language from the prefab and puts the fitting one on the image beside it.
 * ReadFields fills the default and the list through ReadSprite, and Awake finds the image.
 * RefreshDisplay, which the base runs on enabling and on a language change, chooses among them.
 */
#include "game/localisation/LocalizationImage.h"

#include "engine/ui/UiAssets.h"
#include "engine/ui/UiImage.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizedFields.h"
#include "game/util/Dbg.h"

namespace {

// The sprite named `field` of `fields` ("atlas/name"); a name the UI assets
// do not know is logged and leaves no picture.
ph::Result<void> ReadSprite(const ph::PrefabFields& fields, std::string_view field,
                            std::shared_ptr<ph::Sprite>& out) {
    // An absent field counts as success and leaves the sprite as it was, so only a field that
    // cannot be read stops the loading.
    if (!fields.Has(field)) return {};
    std::string path;
    if (auto r = fields.Read(field, path); !r) return r;
    out = ph::UiAssets::FindSprite(path);
    if (!out) Dbg::LogErrorFormat("LocalizationImage: no sprite '{0}' for '{1}'", path, field);
    return {};
}

}  // namespace

void LocalizationImage::Awake() {
    image = GetComponent<ph::UiImage>();
}

ph::Result<void> LocalizationImage::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = ReadSprite(fields, "defaultSprite", defaultSprite); !r) return r;
    return LocalizedFields::ReadList<LanguageSprite>(
        fields, "languageSprites", *GetNode(),
        [](const ph::PrefabFields& entry, LanguageSprite& out) {
            return ReadSprite(entry, "sprite", out.sprite);
        },
        languageSprites);
}

void LocalizationImage::RefreshDisplay() {
    if (!image) return;
    const Language current = LanguageData::CurLanguage();
    std::shared_ptr<ph::Sprite> shown = defaultSprite;
    for (const LanguageSprite& entry : languageSprites) {
        if (entry.language == current) {
            // A matching entry wins even if its sprite is null; the default is not used in its
            // place.
            shown = entry.sprite;
            break;
        }
    }
    image->SetSprite(std::move(shown));
    image->SetNativeSize();
}
