// Language: the game's 17 languages. The numbers are stored in the localised
// components' per-language lists and compared there, so a member never
// changes its number; there is no member 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class Language : std::int32_t {
    English = 1,
    Portugal = 2,
    Spanish = 3,
    Vietnamese = 4,
    Indonesia = 5,
    Indian = 6,
    Malaysian = 7,
    French = 8,
    Thai = 9,
    Filipino = 10,
    Osmanli = 11,
    Polish = 12,
    Japanese = 13,
    Korean = 14,
    SimplifiedChinese = 15,
    TraditionalChinese = 16,
    Russian = 17,
};

// Every member, in number order (kept in rows: one per line reads worse).
// clang-format off
inline constexpr std::array<Language, 17> AllLanguages{
    Language::English, Language::Portugal, Language::Spanish, Language::Vietnamese,
    Language::Indonesia, Language::Indian, Language::Malaysian, Language::French,
    Language::Thai, Language::Filipino, Language::Osmanli, Language::Polish,
    Language::Japanese, Language::Korean, Language::SimplifiedChinese,
    Language::TraditionalChinese, Language::Russian};
// clang-format on

// True for the 17 members; false for any other number cast to Language.
constexpr bool IsLanguage(Language language) {
    const auto value = static_cast<std::int32_t>(language);
    return value >= 1 && value <= 17;
}

// The member's name ("English", "SimplifiedChinese"), which is also the name
// of the language's column in the language table; empty for a non-member.
std::string_view LanguageName(Language language);

// How messages write a language: its member name, or its number where it has
// none ("42").
std::string LanguageText(Language language);

// The member named `name` (exact, case-sensitive); false when there is none.
bool ParseLanguage(std::string_view name, Language& out);
