/*
 * Works out the language from the device's codes and looks texts up in a table loaded on first
 * use. A lookup goes from key to row, then through Column to one field, and falls back to the
 * row's English text and last to the key. Cash amounts take a separate path with formats for three
 * languages. The language is not cached here, while the table stays in Storage until Reset.
 */
#include "game/localisation/LanguageData.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Error.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/util/Dbg.h"
#include "game/util/Extensions.h"

namespace {

using Dictionary = std::map<std::string, XlsxInfo::LanguageInfo, std::less<>>;

// A null pointer means not loaded, which keeps that state apart from a loaded table without rows.
std::unique_ptr<Dictionary>& Storage() {
    static std::unique_ptr<Dictionary> dictionary;
    return dictionary;
}

}  // namespace

const Dictionary& LanguageData::LanguageInfoDic() {
    std::unique_ptr<Dictionary>& loaded = Storage();
    if (loaded) return *loaded;
    // Filled aside and kept only when the whole table is in, so a failure
    // leaves nothing half loaded.
    auto dictionary = std::make_unique<Dictionary>();
    const std::vector<XlsxInfo::LanguageInfo> rows =
        XlsxJsonStructureLoader::Load<XlsxInfo::LanguageInfo>();
    // The views point into the keys of rows, so rows must stay unchanged while this map is in use.
    // The values count rows from 1 for the error message.
    std::map<std::string_view, std::size_t> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // emplace leaves an existing entry alone and returns it, so for a key in the first and
        // third entries at->second is still 1 and the message names rows 1 and 3.
        const auto [at, added] = rowOf.emplace(rows[i].Key, i + 1);
        if (!added) {
            throw ph::Error(
                XlsxJsonStructureLoader::ResourceName(XlsxInfo::LanguageInfo::TypeName) +
                " (table LanguageInfo): key \"" + rows[i].Key + "\" is used by rows " +
                std::to_string(at->second) + " and " + std::to_string(i + 1));
        }
        dictionary->emplace(rows[i].Key, rows[i]);
    }
    loaded = std::move(dictionary);
    return *loaded;
}

LanguageChangedEvent& LanguageData::OnLanguageChanged() {
    static LanguageChangedEvent event;
    return event;
}

Language LanguageData::SystemLanguage() {
    const HostLanguageCodes codes = HostLanguageCodes::Current();
    return LanguageFromCodes(codes.Language, codes.Country);
}

Language LanguageData::LanguageFromCodes(std::string_view language, std::string_view country) {
    // The comparisons expect upper-case codes: "ja" matches none of them and ends at the English
    // fallback, as does an empty code.
    if (language == "EN") return Language::English;
    if (language == "JA") return Language::Japanese;
    if (language == "KO") return Language::Korean;
    if (language == "ZH") {
        return country == "TW" || country == "HK" ? Language::TraditionalChinese
                                                  : Language::SimplifiedChinese;
    }
    if (language == "RU") return Language::Russian;
    return Language::English;
}

std::string LanguageData::GetLocalization(std::string_view key) {
    return GetLocalization(key, CurLanguage());
}

std::string LanguageData::GetLocalization(std::string_view key, Language language) {
    const Dictionary& dictionary = LanguageInfoDic();
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // std::string for each lookup.
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        Dbg::LogErrorFormat("LanguageInfoDic doesn't contains key:{0}", key);
        return std::string(key);
    }
    const XlsxInfo::LanguageInfo& row = it->second;
    std::string picked;
    // A non-member has no column, so the key itself is picked and, unless empty, returned without
    // trying English. A member with an empty column leaves picked empty and goes on to the English
    // text.
    if (const std::string* column = Column(row, language)) {
        picked = *column;
    } else {
        Dbg::LogErrorFormat("LanguageInfo doesn't have language:{0}", LanguageText(language));
        picked = std::string(key);
    }
    if (!picked.empty()) return picked;
    if (!row.English.empty()) return row.English;
    return std::string(key);
}

std::string LanguageData::ConvertCashToLanguage(std::int32_t cashCount) {
    const Language language = CurLanguage();
    switch (language) {
        case Language::Korean:
            // A count of 1200 is written as the sign and "12000". The condition keeps 0 as a
            // single "0" instead of "00", and a negative count gets no extra digit either.
            return "\u20A9" + std::to_string(cashCount) + (cashCount >= 1 ? "0" : "");
        case Language::Japanese:
            return "\u00A5" + std::to_string(cashCount);
        case Language::English:
            return Extensions::ToCashString(cashCount, true);
        default:
            // SimplifiedChinese, TraditionalChinese and Russian come here when SystemLanguage
            // gives them, and the count is returned without a sign or decimals.
            Dbg::LogErrorFormat("LanguageInfo doesn't have language:{0}", LanguageText(language));
            return std::to_string(cashCount);
    }
}

const std::string* LanguageData::Column(const XlsxInfo::LanguageInfo& row, Language language) {
    // Leaving out a default lets a compiler that checks enum switches warn about a member without
    // a case. A number that is no member matches nothing and reaches the null return.
    switch (language) {
        case Language::English:
            return &row.English;
        case Language::Portugal:
            return &row.Portugal;
        case Language::Spanish:
            return &row.Spanish;
        case Language::Vietnamese:
            return &row.Vietnamese;
        case Language::Indonesia:
            return &row.Indonesia;
        case Language::Indian:
            return &row.Indian;
        case Language::Malaysian:
            return &row.Malaysian;
        case Language::French:
            return &row.French;
        case Language::Thai:
            return &row.Thai;
        case Language::Filipino:
            return &row.Filipino;
        case Language::Osmanli:
            return &row.Osmanli;
        case Language::Polish:
            return &row.Polish;
        case Language::Japanese:
            return &row.Japanese;
        case Language::Korean:
            return &row.Korean;
        case Language::SimplifiedChinese:
            return &row.SimplifiedChinese;
        case Language::TraditionalChinese:
            return &row.TraditionalChinese;
        case Language::Russian:
            return &row.Russian;
    }
    return nullptr;
}

void LanguageData::Reset() {
    // Frees the rows, so pointers that Column gave into them dangle as well.
    Storage().reset();
}
