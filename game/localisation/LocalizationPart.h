// LocalizationPart: of a set of objects, shows those listed for the current
// language (every matching entry) and hides the others; the default object
// is shown only when no entry matches.
#pragma once

#include <vector>

#include "game/localisation/LocalizationComponent.h"
#include "game/localisation/LocalizationTypes.h"

class LocalizationPart : public LocalizationComponent {
public:
    void RefreshDisplay() override;

    // The field names are spelled so in the authored windows.
    ph::Node* defaultObeject = nullptr;
    std::vector<LanguageObject> languageObjects;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
