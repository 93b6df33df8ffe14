// LocalizationImage: an image display whose picture follows the language:
// the first entry of languageSprites for the current language, else the
// default picture; the image then takes the picture's natural size.
#pragma once

#include <memory>
#include <vector>

#include "game/localisation/LocalizationComponent.h"
#include "game/localisation/LocalizationTypes.h"

namespace ph {
class UiImage;
}

class LocalizationImage : public LocalizationComponent {
public:
    void RefreshDisplay() override;

    std::shared_ptr<ph::Sprite> defaultSprite;
    std::vector<LanguageSprite> languageSprites;
    // The image display on the same node, found when the component wakes.
    ph::UiImage* image = nullptr;

protected:
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
