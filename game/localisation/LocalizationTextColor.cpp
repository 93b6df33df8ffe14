/*
 * Colours the text beside it by language. Awake finds the text, ReadFields loads the default
 * colour and the list, and RefreshDisplay applies one of them.
 */
#include "game/localisation/LocalizationTextColor.h"

#include "engine/ui/Text.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizedFields.h"

void LocalizationTextColor::Awake() {
    text = GetComponent<ph::Text>();
}

ph::Result<void> LocalizationTextColor::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("defaultColor", defaultColor); !r) return r;
    return LocalizedFields::ReadList<LanguageColor>(
        fields, "languageColors", *GetNode(),
        [](const ph::PrefabFields& entry, LanguageColor& out) {
            return entry.Read("color", out.color);
        },
        languageColors);
}

void LocalizationTextColor::RefreshDisplay() {
    if (!text) return;
    const Language current = LanguageData::CurLanguage();
    // Authored order decides between duplicates: with two entries for the current language, the
    // first gives the colour and the second is never reached.
    for (const LanguageColor& entry : languageColors) {
        if (entry.language == current) {
            text->SetColor(entry.color);
            return;
        }
    }
    text->SetColor(defaultColor);
}
