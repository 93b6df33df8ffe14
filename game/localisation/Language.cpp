/*
 * Converts between Language values and their names through one table, indexed by the member's
 * number less one.
 */
#include "game/localisation/Language.h"

namespace {

// The order must follow the enum's numbers, since both directions count on position:
// SimplifiedChinese is 15 and sits at index 14.
constexpr std::array<std::string_view, 17> Names{
    "English",   "Portugal", "Spanish",           "Vietnamese",
    "Indonesia", "Indian",   "Malaysian",         "French",
    "Thai",      "Filipino", "Osmanli",           "Polish",
    "Japanese",  "Korean",   "SimplifiedChinese", "TraditionalChinese",
    "Russian"};

}  // namespace

std::string_view LanguageName(Language language) {
    if (!IsLanguage(language)) return {};
    return Names[static_cast<std::size_t>(static_cast<std::int32_t>(language) - 1)];
}

std::string LanguageText(Language language) {
    if (IsLanguage(language)) return std::string(LanguageName(language));
    return std::to_string(static_cast<std::int32_t>(language));
}

// Writes out only on a match, so after false the caller's value is unchanged.
bool ParseLanguage(std::string_view name, Language& out) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            out = static_cast<Language>(static_cast<std::int32_t>(i) + 1);
            return true;
        }
    }
    return false;
}
