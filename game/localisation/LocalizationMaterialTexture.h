// LocalizationMaterialTexture: sets the main texture ("_MainTex") of a
// material to the first entry of languageTextures for the current language,
// else to the default texture. Materials are shared, so everything drawn
// with it changes.
#pragma once

#include <memory>
#include <vector>

#include "game/localisation/LocalizationComponent.h"
#include "game/localisation/LocalizationTypes.h"

namespace ph {
class Material;
class MeshRenderer;
}  // namespace ph

class LocalizationMaterialTexture : public LocalizationComponent {
public:
    // The material to change; when none is set, the shared material of
    // `materialRenderer` at the time of the refresh. Neither: nothing happens.
    void RefreshDisplay() override;

    std::shared_ptr<ph::Material> material;
    ph::MeshRenderer* materialRenderer = nullptr;
    std::shared_ptr<ph::Texture> defaultTexture;
    std::vector<LanguageTexture> languageTextures;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
