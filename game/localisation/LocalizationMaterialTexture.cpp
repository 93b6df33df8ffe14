/*
 * Swaps the main texture of a material when the language changes. ReadFields resolves the renderer
 * and loads the default and listed textures up front, so RefreshDisplay only has to choose one and
 * set it on the material.
 */
#include "game/localisation/LocalizationMaterialTexture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizedFields.h"
#include "game/util/resources/ResourceManager.h"

namespace {

// The texture at the resource path in `field` (cached by the resource
// manager, which logs a path it cannot find).
ph::Result<void> ReadTexture(const ph::PrefabFields& fields, std::string_view field,
                             std::shared_ptr<ph::Texture>& out) {
    // Without the field the texture stays as it was and the read still succeeds.
    if (!fields.Has(field)) return {};
    std::string path;
    if (auto r = fields.Read(field, path); !r) return r;
    out = ResourceManager::LoadResource<ph::Texture>(path, true);
    return {};
}

}  // namespace

ph::Result<void> LocalizationMaterialTexture::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.ReadComponent("material", materialRenderer); !r) return r;
    if (auto r = ReadTexture(fields, "defaultTexture", defaultTexture); !r) return r;
    return LocalizedFields::ReadList<LanguageTexture>(
        fields, "languageTextures", *GetNode(),
        [](const ph::PrefabFields& entry, LanguageTexture& out) {
            return ReadTexture(entry, "texture", out.texture);
        },
        languageTextures);
}

void LocalizationMaterialTexture::RefreshDisplay() {
    ph::Material* target = material.get();
    // A material set directly takes precedence. ReadFields fills only the renderer, and its
    // material is looked up at each refresh, so one exchanged later is followed.
    if (!target && materialRenderer) target = materialRenderer->SharedMaterial().get();
    if (!target) return;
    const Language current = LanguageData::CurLanguage();
    for (const LanguageTexture& entry : languageTextures) {
        if (entry.language == current) {
            // The first match ends the search, even with a null texture; the default is reached
            // only when no entry names the language.
            target->SetTexture("_MainTex", entry.texture);
            return;
        }
    }
    target->SetTexture("_MainTex", defaultTexture);
}
