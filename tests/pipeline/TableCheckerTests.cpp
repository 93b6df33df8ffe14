/*
 * Checks the rules for design sheets by breaking valid ones in a single way and looking for the
 * message that results. Most tests take a fresh set of sheets, change it through Row or directly,
 * and pass it to the fixture's Check, which parses and checks it into one report. Errors and
 * warnings are tested apart: errors must name sheet, row and column, while playable but doubtful
 * content may only warn. The last tests call the sheet parser directly, for texts it refuses and
 * for notes it drops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/pipeline/PipelineFixture.h"

namespace ph::pipeline {
namespace {

using test::Check;
using test::Sheets;
using test::ValidSheets;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives a reference into `sheets`, so an assignment through it changes the case's own copy. The
// index counts from 0, while messages count rows from 1: index 1 is "row 2". A wrong type name or
// index throws instead of quietly adding something, but [] on the returned row does add a column
// that is missing.
nlohmann::json& Row(Sheets& sheets, const std::string& type, std::size_t index) {
    return sheets.at(type).at("data").at(index);
}

TEST(TableChecker, ValidSheetsPassWithoutWarnings) {
    const Report report = Check(ValidSheets());
    // Goes through all problems, warnings included, and prints each one, so a fixture that has
    // gone stale shows at once what is wrong with it.
    for (const Problem& p : report.Problems()) ADD_FAILURE() << p.ToString();
}

TEST(TableChecker, BrokenSheetFailsNamingTheSheetRowAndColumn) {
    struct Case {
        const char* label;
        std::function<void(Sheets&)> breakIt;
        std::string error;  // one error holds this text
    };
    // Several expected numbers follow from level 2, which has 2 + 1 + 1 + 1 = 5 pairs. In
    // "7_1,10_1" two pairs are pinned, so three are free and fill six places; the first entry may
    // use positions 1 to 7, and its two ids move the limit for the second to 9, which makes 10 too
    // far. "0_4" pins one pair, leaving eight ids and again positions 1 to 9. Numbering is judged
    // by the row count: levels 1, 2 and 4 are three rows, so 3 is missing. Two chests with an
    // equal unlockLevel are refused as well.
    const Case cases[] = {
        // items
        {"duplicate item id", [](Sheets& s) { Row(s, "ItemInfo", 1)["id"] = 1; },
         "ItemInfo.json: row 2 (id 1), column id: the id is already used by row 1"},
        {"wrong JSON type", [](Sheets& s) { Row(s, "ItemInfo", 0)["itemSize"] = "1"; },
         "ItemInfo.json: row 1 (id 1), column itemSize: expected a whole number (32-bit), found a "
         "string"},
        {"required column missing", [](Sheets& s) { Row(s, "ItemInfo", 2).erase("boxScaleRate"); },
         "ItemInfo.json: row 3 (id 3), column boxScaleRate: missing"},
        {"misspelt column", [](Sheets& s) { Row(s, "ItemInfo", 0)["boxScalerate"] = 1; },
         "row 1 (id 1), column boxScalerate: unknown column"},
        {"category all", [](Sheets& s) { Row(s, "ItemInfo", 0)["itemCategory"] = "all"; },
         "column itemCategory: \"all\" names the group of every item"},
        {"same model twice",
         [](Sheets& s) { Row(s, "ItemInfo", 1)["prefabName"] = "Fruit_Cherry"; },
         "row 2 (id 2), column prefabName: the model \"Items/Fruit_Cherry\" is already used by "
         "row 1"},
        {"zero scale", [](Sheets& s) { Row(s, "ItemInfo", 0)["boxScaleRate"] = 0; },
         "column boxScaleRate: must be above 0"},
        {"id zero", [](Sheets& s) { Row(s, "ItemInfo", 0)["id"] = 0; }, "item ids start at 1"},
        // levels
        {"level numbers with a gap", [](Sheets& s) { Row(s, "LevelInfo", 2)["id"] = 4; },
         "LevelInfo.json, column id: the levels must be numbered 1 to 3 without gaps; missing 3"},
        {"too many items of a class",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["smallItemGroup"] = 3; },
         "LevelInfo.json: row 2 (id 2), column smallItemGroup: asks for 3 small items; the "
         "category \"fruit\" has 2"},
        {"too many for all", [](Sheets& s) { Row(s, "LevelInfo", 2)["giantItemGroup"] = 3; },
         "row 3 (id 3), column giantItemGroup: asks for 3 giant items; the category \"all\" has 2"},
        {"unknown category", [](Sheets& s) { Row(s, "LevelInfo", 0)["itemCategory"] = "Fruit"; },
         "column itemCategory: no item has the category \"Fruit\""},
        {"negative count", [](Sheets& s) { Row(s, "LevelInfo", 0)["mediumItemGroup"] = -1; },
         "column mediumItemGroup: negative"},
        {"no items",
         [](Sheets& s) {
             // Both classes must go to 0: these are the only ones level 1 asks for, and either one
             // alone would still leave it an item.
             Row(s, "LevelInfo", 0)["smallItemGroup"] = 0;
             Row(s, "LevelInfo", 0)["mediumItemGroup"] = 0;
         },
         "row 1 (id 1): the level has no items"},
        {"no time", [](Sheets& s) { Row(s, "LevelInfo", 0)["levelTime"] = 0; },
         "column levelTime: must be above 0 seconds"},
        {"sequence not two numbers",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][1] = "1-4"; },
         "row 2 (id 2), column itemSequence: alternative 2 \"1-4\": entry \"1-4\" is not a "
         "position and a size class"},
        {"sequence with spaces",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][1] = "1_4, 3_1"; },
         "entry \" 3_1\" is not a position"},
        {"sequence size class 5",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][0] = "1_5"; },
         "alternative 1 \"1_5\": entry \"1_5\" has size class 5, not 1 to 4"},
        {"sequence pins more than the level has",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][1] = "1_4,3_4"; },
         "alternative 2 \"1_4,3_4\" pins 2 giant pairs; the level has 1"},
        {"sequence position past the end",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][1] = "7_1,10_1"; },
         "entry \"10_1\" puts a pair at position 10, but only positions 1 to 9 exist"},
        {"sequence position 0",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"][1] = "0_4"; },
         "position 0, but only positions 1 to 9 exist"},
        {"sequence of the wrong type",
         [](Sheets& s) { Row(s, "LevelInfo", 1)["itemSequence"] = "1_4"; },
         "column itemSequence: expected a list of texts, found a string"},
        // chests, multipliers, sounds, texts
        {"chests out of order", [](Sheets& s) { Row(s, "LevelBoxInfo", 1)["unlockLevel"] = 1; },
         "LevelBoxInfo.json: row 2 (id 2), column unlockLevel: must be above the chest before it"},
        {"chest numbers with a gap", [](Sheets& s) { Row(s, "StarBoxInfo", 0)["id"] = 2; },
         "StarBoxInfo.json, column id: the chests must be numbered 1 to 1 without gaps; missing 1"},
        {"negative reward", [](Sheets& s) { Row(s, "StarBoxInfo", 0)["coinCount"] = -5; },
         "column coinCount: negative"},
        {"multiplier 21", [](Sheets& s) { Row(s, "MultiStarInterval", 1)["id"] = 21; },
         "MultiStarInterval.json: row 2 (id 21), column id: multipliers run from 2 to 20"},
        {"multiplier 1", [](Sheets& s) { Row(s, "MultiStarInterval", 0)["id"] = 1; },
         "multipliers run from 2 to 20"},
        {"sound missing", [](Sheets& s) { s.at("SoundInfo").at("data").erase(12); },
         "SoundInfo.json, column id: no row for the sound StarCollect (13)"},
        {"sound not a type", [](Sheets& s) { Row(s, "SoundInfo", 12)["id"] = 14; },
         "row 13 (id 14), column id: no sound type has this id"},
        {"tip key missing", [](Sheets& s) { s.at("LanguageInfo").at("data").erase(5); },
         "LanguageInfo.json, column Key: no row for the key \"邮箱格式错误\""},
        {"key twice", [](Sheets& s) { Row(s, "LanguageInfo", 1)["Key"] = "金钱不够的提示"; },
         "row 2 (Key 金钱不够的提示), column Key: the key is already used by row 1"},
        {"placeholder", [](Sheets& s) { Row(s, "LanguageInfo", 0)["French"] = "{1} pièces"; },
         "column French: braces other than the placeholder {0}"},
        {"no English", [](Sheets& s) { Row(s, "LanguageInfo", 0)["English"] = ""; },
         "column English: empty"},
        // whole sheets
        {"sheet missing", [](Sheets& s) { s.erase("SoundInfo"); },
         "SoundInfo.json: missing: the game loads this table"},
        {"rows not a list",
         [](Sheets& s) {
             // One pair of braces fewer than in the fixture, so "data" becomes the object {"id":
             // 1} rather than a list with one row.
             s.at("StarBoxInfo") = {{"data", {{"id", 1}}}};
         },
         "StarBoxInfo.json: a sheet is a JSON object with a \"data\" array"},
        {"row not an object", [](Sheets& s) { s.at("StarBoxInfo")["data"].push_back(3); },
         "StarBoxInfo.json: row 2: a row is a JSON object, not 3"},
        {"member beside data", [](Sheets& s) { s.at("StarBoxInfo")["rows"] = 1; },
         "StarBoxInfo.json: unknown member \"rows\" beside \"data\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so no change carries over into the next.
        Sheets sheets = ValidSheets();
        c.breakIt(sheets);
        const Report report = Check(sheets);
        EXPECT_TRUE(report.HasErrors());
        // One matching error is enough, because a single change can break more than one rule:
        // giving sound row 13 the id 14 uses an unknown id and also leaves 13 without a row.
        EXPECT_THAT(report.Errors(), Contains(HasSubstr(c.error)));
    }
}

TEST(TableChecker, QuestionableButPlayableContentOnlyWarns) {
    struct Case {
        const char* label;
        std::function<void(Sheets&)> change;
        std::string warning;
    };
    // Each change has to stay clear of the error rules. The chest moved to level 9 is still above
    // the one before it, so only the lack of a ninth level is noticed, and freezeCount is the star
    // chest's only reward, so 0 empties it.
    const Case cases[] = {
        {"an item in no level",
         [](Sheets& s) {
             // A copy, not a reference: the push_back below may move the rows in memory. The new
             // id and prefab name avoid the errors for a repeated id and a repeated model, which
             // leaves size class 0 as the only thing to report.
             nlohmann::json spare = Row(s, "ItemInfo", 0);
             spare["id"] = 10;
             spare["itemSize"] = 0;
             spare["prefabName"] = "Fruit_Spare";
             s.at("ItemInfo").at("data").push_back(spare);
         },
         "warning: ItemInfo.json: row 10 (id 10), column itemSize: size class 0 is not 1 to 4"},
        {"a missing translation", [](Sheets& s) { Row(s, "LanguageInfo", 0).erase("Thai"); },
         "column Thai: no translation: English is shown"},
        {"a chest that never opens",
         [](Sheets& s) { Row(s, "LevelBoxInfo", 1)["unlockLevel"] = 9; },
         "only 3 levels: this chest never opens"},
        {"an empty chest", [](Sheets& s) { Row(s, "StarBoxInfo", 0)["freezeCount"] = 0; },
         "the chest holds nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sheets sheets = ValidSheets();
        c.change(sheets);
        const Report report = Check(sheets);
        // The text alone would not show that the content still builds; an empty error list does.
        EXPECT_THAT(report.Errors(), IsEmpty());
        std::vector<std::string> all;
        // Problems holds errors and warnings alike, and ToString puts the severity in front, which
        // the first case matches with "warning: ".
        for (const Problem& p : report.Problems()) all.push_back(p.ToString());
        EXPECT_THAT(all, Contains(HasSubstr(c.warning)));
    }
}

// The counterpart of the refused "7_1,10_1": these entries sit exactly on the limits. The last
// alternative names position 1 twice, which is allowed because each entry is an insertion, and it
// pins both small pairs of the level.
TEST(TableChecker, LaterSequenceEntriesCountTheEarlierInsertions) {
    Sheets sheets = ValidSheets();
    // Three pairs are not pinned (six ids): 7 is the last position for the
    // first entry, 9 for the second, after the first one's two ids.
    Row(sheets, "LevelInfo", 1)["itemSequence"] = {"7_1,9_1", "", "1_1,1_1"};
    EXPECT_THAT(Check(sheets).Errors(), IsEmpty());
}

TEST(TableSheet, UnknownSheetsAndTextsThatAreNotJsonAreRefused) {
    struct Case {
        std::string fileName;
        std::string text;
        std::string error;
    };
    // The first text is valid JSON, so only its file name can be at fault: the name without .json
    // must be a known table type. The others have a known name but a trailing comma or no text at
    // all.
    const Case cases[] = {
        {"ItemInfos.json", R"({"data":[]})",
         "ItemInfos.json: no table type is named \"ItemInfos\""},
        {"ItemInfo.json", R"({"data":[{"id":1},]})", "ItemInfo.json: not valid JSON"},
        {"ItemInfo.json", "", "ItemInfo.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName + " " + c.text);
        Report report;
        // Refusal shows in two ways: no sheet is returned, and the reason is added to the report
        // the caller passed in.
        EXPECT_FALSE(TableSheet::Parse(c.fileName, c.text, report).has_value());
        EXPECT_THAT(report.Errors(), Contains(HasSubstr(c.error)));
    }
}

// A leading underscore marks a note, both beside "data" and inside a row. Other unknown names are
// errors, as the cases with "rows" and "boxScalerate" show.
TEST(TableSheet, NotesAreAllowedAndNeverShipped) {
    Report report;
    const auto sheet = TableSheet::Parse(
        "MultiStarInterval.json",
        R"({"_note":"sheet note","data":[{"id":2,"interval":3.0,"_why":"row note"}]})", report);
    ASSERT_TRUE(sheet.has_value());
    // Checks Problems, not just Errors, so a note may not even cause a warning.
    EXPECT_TRUE(report.Problems().empty());
    // Compared as exact text: the notes are gone, the output has no spaces, and 3.0 keeps its
    // decimal.
    EXPECT_EQ(sheet->ShippedText(), R"({"data":[{"id":2,"interval":3.0}]})");
}

}  // namespace
}  // namespace ph::pipeline
