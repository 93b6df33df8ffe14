// LanguageData: the language in force and the lookup of localised texts.
//
// The language follows the device: it is worked out from the host's
// language and country codes (HostLanguageCodes) on every read, so nothing
// stores a choice. The texts come from the language table (XlsxInfo::
// LanguageInfo), one row per key and one column per language.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/core/LanguageInfo.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageChangedEvent.h"

// Static holder. The language table is loaded on the first use of
// LanguageInfoDic or a lookup; a missing or damaged table, or a key used by
// two rows, raises ph::Error naming the table, and the holder stays unloaded
// so the next use tries again.
class LanguageData {
public:
    // The rows of the language table by Key (ordinal comparison). The
    // reference and its rows stay valid until Reset.
    static const std::map<std::string, XlsxInfo::LanguageInfo, std::less<>>& LanguageInfoDic();

    // Raised when the texts should be shown anew; every enabled localised
    // component refreshes. Nothing in the game raises it during a run, since
    // the language follows the device. Lives for the whole run.
    static LanguageChangedEvent& OnLanguageChanged();

    // The language the device asks for, from the host's codes L and C:
    // EN English, JA Japanese, KO Korean, ZH TraditionalChinese for country TW
    // or HK and SimplifiedChinese otherwise, RU Russian; any other English.
    static Language SystemLanguage();
    // The language in force: SystemLanguage, read anew each time.
    static Language CurLanguage() { return SystemLanguage(); }
    // SystemLanguage for given codes (exact, case-sensitive texts).
    static Language LanguageFromCodes(std::string_view language, std::string_view country);

    // The text of `key` in CurLanguage. A key the table lacks logs the error
    // "LanguageInfoDic doesn't contains key:<key>" and gives the key itself.
    // An empty column gives the row's English text, an empty English the key.
    static std::string GetLocalization(std::string_view key);
    // The same for `language`. A value that is no member logs
    // "LanguageInfo doesn't have language:<number>" and gives the key.
    static std::string GetLocalization(std::string_view key, Language language);

    // An amount of cash in cents written for CurLanguage: Korean "₩" and the
    // count with one "0" appended when it is 1 or more; Japanese "¥" and the
    // count; English "$1.50" for 150; any other language logs
    // "LanguageInfo doesn't have language:<name>" and gives the count alone.
    static std::string ConvertCashToLanguage(std::int32_t cashCount);

    // The column of `row` for `language`; null for a value that is no member.
    static const std::string* Column(const XlsxInfo::LanguageInfo& row, Language language);

    // Drops the table so the next use loads it again (tests and tools). The
    // event and its listeners stay.
    static void Reset();
};
