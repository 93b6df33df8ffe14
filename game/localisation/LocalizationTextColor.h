// LocalizationTextColor: a text display whose colour follows the language:
// the first entry of languageColors for the current language, else the
// default colour.
#pragma once

#include <vector>

#include "game/localisation/LocalizationComponent.h"
#include "game/localisation/LocalizationTypes.h"

namespace ph {
class Text;
}

class LocalizationTextColor : public LocalizationComponent {
public:
    void RefreshDisplay() override;

    ph::Color defaultColor{1, 1, 1, 1};
    std::vector<LanguageColor> languageColors;
    // The text display on the same node, found when the component wakes.
    ph::Text* text = nullptr;

protected:
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
