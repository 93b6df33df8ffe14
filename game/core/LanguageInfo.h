// LanguageInfo: one localised text in every language of the game.
#pragma once

#include <string>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the language table: the lookup key, then one text per language,
// each member named like the member of Language that selects it.
struct LanguageInfo {
    static constexpr const char* TypeName = "LanguageInfo";

    std::string Key;
    std::string English;
    std::string Portugal;
    std::string Spanish;
    std::string Vietnamese;
    std::string Indonesia;
    std::string Indian;
    std::string Malaysian;
    std::string French;
    std::string Thai;
    std::string Filipino;
    std::string Osmanli;
    std::string Polish;
    std::string Japanese;
    std::string Korean;
    std::string SimplifiedChinese;
    std::string TraditionalChinese;
    std::string Russian;

    // A member-wise copy.
    LanguageInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader; the languages in Language order.
    static constexpr auto Fields() {
        using F = XlsxField<LanguageInfo, std::string>;
        return std::tuple{F{"Key", &LanguageInfo::Key},
                          F{"English", &LanguageInfo::English},
                          F{"Portugal", &LanguageInfo::Portugal},
                          F{"Spanish", &LanguageInfo::Spanish},
                          F{"Vietnamese", &LanguageInfo::Vietnamese},
                          F{"Indonesia", &LanguageInfo::Indonesia},
                          F{"Indian", &LanguageInfo::Indian},
                          F{"Malaysian", &LanguageInfo::Malaysian},
                          F{"French", &LanguageInfo::French},
                          F{"Thai", &LanguageInfo::Thai},
                          F{"Filipino", &LanguageInfo::Filipino},
                          F{"Osmanli", &LanguageInfo::Osmanli},
                          F{"Polish", &LanguageInfo::Polish},
                          F{"Japanese", &LanguageInfo::Japanese},
                          F{"Korean", &LanguageInfo::Korean},
                          F{"SimplifiedChinese", &LanguageInfo::SimplifiedChinese},
                          F{"TraditionalChinese", &LanguageInfo::TraditionalChinese},
                          F{"Russian", &LanguageInfo::Russian}};
    }
};

}  // namespace XlsxInfo
