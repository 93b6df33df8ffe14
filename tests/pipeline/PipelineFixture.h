// Small, valid design sheets for the content build's tests, as JSON values a
// case can break one member of, and a temporary folder per test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "pipeline/Report.h"
#include "pipeline/TableChecker.h"
#include "pipeline/TableSheet.h"

namespace ph::pipeline::test {

// Used both for the build options and for the cipher that reads the result, so the two must stay
// the same. A new key also needs new expected names in the DerivedName test.
inline constexpr std::string_view TestTableKey = "TestTableKey0001";

// Sheets by type name, as {"data": [...]} documents.
using Sheets = std::map<std::string, nlohmann::json>;

// Two categories with every size class; three levels, one with a sequence
// and one of "all"; two level chests, a star chest, two multipliers, every
// sound and every required localisation key.
inline Sheets ValidSheets() {
    using nlohmann::json;
    // Builds one complete item row. Sizes run from 1 (small) to 4 (giant), and the path and prefab
    // name together identify the model, so each row needs its own prefab.
    const auto item = [](int id, const char* category, int size, const char* prefab) {
        return json{{"id", id},
                    {"itemCategory", category},
                    {"itemSize", size},
                    {"pathName", "Items/"},
                    {"prefabName", prefab},
                    {"boxScaleRate", 1.0}};
    };
    Sheets sheets;
    // Fruit has 2 small, 1 medium, 1 big and 1 giant item; toys has one of each. Together that
    // makes 3, 2, 2 and 2, the supply for a level of "all". Adding or removing an item shifts the
    // limits that the level cases count on.
    sheets["ItemInfo"] = {{"data",
                           {item(1, "fruit", 1, "Fruit_Cherry"), item(2, "fruit", 1, "Fruit_Plum"),
                            item(3, "fruit", 2, "Fruit_Apple"), item(4, "fruit", 3, "Fruit_Mango"),
                            item(5, "fruit", 4, "Fruit_Melon"), item(6, "toys", 1, "Toy_Die"),
                            item(7, "toys", 2, "Toy_Duck"), item(8, "toys", 3, "Toy_Train"),
                            item(9, "toys", 4, "Toy_Horse")}}};
    // Levels 2 and 3 ask for exactly what their category holds, so one more item of any class is
    // an error. Level 1 leaves out the big and giant columns, which may be absent.
    sheets["LevelInfo"] = {{"data",
                            {{{"id", 1},
                              {"itemCategory", "fruit"},
                              {"smallItemGroup", 1},
                              {"mediumItemGroup", 1},
                              {"levelTime", 60}},
                             {{"id", 2},
                              {"itemCategory", "fruit"},
                              {"smallItemGroup", 2},
                              {"mediumItemGroup", 1},
                              {"bigItemGroup", 1},
                              {"giantItemGroup", 1},
                              {"itemSequence", {"", "1_4,3_1"}},
                              {"levelTime", 60}},
                             {{"id", 3},
                              {"itemCategory", "all"},
                              {"smallItemGroup", 3},
                              {"mediumItemGroup", 2},
                              {"bigItemGroup", 2},
                              {"giantItemGroup", 2},
                              {"levelTime", 90.5}}}}};
    // The unlock levels rise from row to row and stay within the three levels, and each chest
    // holds one reward, so neither an error nor a warning arises.
    sheets["LevelBoxInfo"] = {{"data",
                               {{{"id", 1}, {"unlockLevel", 1}, {"coinCount", 50}},
                                {{"id", 2}, {"unlockLevel", 2}, {"remindCount", 1}}}}};
    sheets["StarBoxInfo"] = {{"data", {{{"id", 1}, {"unlockStar", 10}, {"freezeCount", 1}}}}};
    // 2 and 20 are the two ends of the allowed range, so a step to 1 or 21 is already outside it.
    sheets["MultiStarInterval"] = {
        {"data", {{{"id", 2}, {"interval", 3.0}}, {{"id", 20}, {"interval", 1.2}}}}};
    json sounds = json::array();
    // Taken from the checker's own list, so a new sound type needs no change here. The rows keep
    // that list's order, which cases that pick a row by index rely on.
    for (const auto& [id, name] : TableChecker::SoundTypes())
        sounds.push_back({{"id", id}, {"filePath", "Sounds/" + std::string(name)}});
    sheets["SoundInfo"] = {{"data", sounds}};
    json languages = json::array();
    for (std::string_view key : TableChecker::RequiredLanguageKeys()) {
        json row{{"Key", key}};
        // Fills each language column of the schema, since a missing translation would bring a
        // warning.
        for (const ColumnSchema& column : TableSchema::Find("LanguageInfo")->columns)
            if (column.name != "Key") row[std::string(column.name)] = "text " + std::string(key);
        languages.push_back(row);
    }
    sheets["LanguageInfo"] = {{"data", languages}};
    return sheets;
}

// Parses and checks `sheets` as the build does.
inline Report Check(const Sheets& sheets) {
    Report report;
    SheetMap parsed;
    for (const auto& [type, document] : sheets) {
        // Goes through text so that the real parser runs too. A sheet that fails to parse stays
        // out of the map, while its errors remain in the report that the checker then adds to.
        if (auto sheet = TableSheet::Parse(type + ".json", document.dump(), report))
            parsed.emplace(type, std::move(*sheet));
    }
    TableChecker::Check(parsed, report);
    return report;
}

// A folder of its own, removed with its content at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pairheap-pipeline-XXXXXX");
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards `pattern` holds the real folder name.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    // A copy would remove the same folder a second time, possibly while the first object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of a destructor,
        // which would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ph::pipeline::test
