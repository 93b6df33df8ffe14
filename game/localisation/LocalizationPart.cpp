/*
 * Switches whole nodes on and off by language. ReadFields collects the default node and the listed
 * ones, and RefreshDisplay sets their active state.
 */
#include "game/localisation/LocalizationPart.h"

#include "engine/core/Node.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizedFields.h"

ph::Result<void> LocalizationPart::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("defaultObeject", defaultObeject); !r) return r;
    return LocalizedFields::ReadList<LanguageObject>(
        fields, "languageObjects", *GetNode(),
        [](const ph::PrefabFields& entry, LanguageObject& out) {
            return entry.Read("obeject", out.obeject);
        },
        languageObjects);
}

void LocalizationPart::RefreshDisplay() {
    const Language current = LanguageData::CurLanguage();
    // Hiding everything first lets one node serve several languages. Listed for English and then
    // Japanese, it would be shown and hidden again by a single pass in English.
    for (const LanguageObject& entry : languageObjects)
        if (entry.obeject) entry.obeject->SetActive(false);
    bool matched = false;
    for (const LanguageObject& entry : languageObjects) {
        if (entry.language != current) continue;
        matched = true;
        if (entry.obeject) entry.obeject->SetActive(true);
    }
    // A matching entry without a node still counts as a match and hides the default.
    if (defaultObeject) defaultObeject->SetActive(!matched);
}
