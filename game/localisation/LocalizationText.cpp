/*
 * Builds the displayed string from a key, a prefix, a suffix and an inserted value. ReadFields
 * loads these from the prefab, while the setters pass through Change, which refreshes the display.
 * RefreshDisplay looks the key up in the current language and does the formatting.
 */
#include "game/localisation/LocalizationText.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageData.h"
#include "game/util/CompositeFormat.h"

void LocalizationText::Awake() {
    text = GetComponent<ph::Text>();
}

ph::Result<void> LocalizationText::ReadFields(const ph::PrefabFields& fields) {
    // The fields are written directly rather than through the setters, so reading them triggers no
    // refresh.
    if (auto r = fields.Read("key", key); !r) return r;
    if (auto r = fields.Read("prefix", prefix); !r) return r;
    if (auto r = fields.Read("suffix", suffix); !r) return r;
    if (auto r = fields.Read("insertRich", insertRich); !r) return r;
    if (auto r = fields.Read("insertText", insertText); !r) return r;
    return {};
}

void LocalizationText::SetKey(std::string_view value) {
    Change(key, value);
}
void LocalizationText::SetInsertText(std::string_view value) {
    Change(insertText, value);
}
void LocalizationText::SetPrefix(std::string_view value) {
    Change(prefix, value);
}
void LocalizationText::SetSuffix(std::string_view value) {
    Change(suffix, value);
}

void LocalizationText::Change(std::string& field, std::string_view value) {
    if (field == value) return;
    // The copy is complete before the assignment, so a value that views part of the same field is
    // still read correctly.
    field = std::string(value);
    RefreshDisplay();
}

std::string LocalizationText::InsertText() const {
    if (insertRich.empty()) return insertText;
    return CompositeFormat::Format(insertRich, insertText);
}

void LocalizationText::RefreshDisplay() {
    if (!text) return;
    std::string format;
    try {
        format = LanguageData::GetLocalization(key);
    } catch (const ph::Error& e) {
        // A refresh runs inside the frame (OnEnable, the language event), so
        // a broken table is reported here and the key stands in.
        ph::Log::Error(std::string("LocalizationText: ") + e.what());
        format = key;
    }
    // With the text "Level {0}", insertRich "<b>{0}</b>" and insertText "12", the result is "Level
    // <b>12</b>". Prefix and suffix are joined on after formatting, so braces in them stay
    // literal.
    text->SetText(prefix + CompositeFormat::Format(format, InsertText()) + suffix);
}
