/*
 * Gives the device's language and country as upper-case codes, from an installed source or,
 * without one, from the environment. Current chooses between the two on each call, and text from
 * the environment goes through FromLocaleText to be cut into its parts.
 */
#include "game/localisation/HostLanguageCodes.h"

#include <cstdlib>
#include <utility>

namespace {

HostLanguageCodes::Source& CurrentSource() {
    static HostLanguageCodes::Source source;
    return source;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

HostLanguageCodes HostLanguageCodes::Current() {
    if (const Source& source = CurrentSource()) return source();
    return FromDesktopLocale();
}

void HostLanguageCodes::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

HostLanguageCodes HostLanguageCodes::FromDesktopLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty is passed over like an unset one.
        if (value && *value) return FromLocaleText(value);
    }
    return {};
}

HostLanguageCodes HostLanguageCodes::FromLocaleText(std::string_view locale) {
    const std::size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    std::size_t split = locale.find_first_of("_-");
    HostLanguageCodes codes;
    // With no separator split is npos, so the whole text becomes the language and the loop below
    // does not run.
    codes.Language = UpperAscii(locale.substr(0, split));
    // After the language: an optional four-letter script ("Hant"), then the
    // country; the script is not a country, so it is stepped over.
    while (split != std::string_view::npos) {
        locale = locale.substr(split + 1);
        split = locale.find_first_of("_-");
        const std::string_view part = locale.substr(0, split);
        // In "zh_Hant_TW" the part "Hant" has four letters and is passed over, then "TW" is taken.
        // "zh_Hant" runs out of separators and leaves Country empty.
        if (part.size() != 4) {
            codes.Country = UpperAscii(part);
            break;
        }
    }
    return codes;
}
