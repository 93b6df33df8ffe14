/*
 * Tests XlsxJsonStructure::Parse, which turns the JSON text of a table into typed rows, without
 * files, cipher or settings. The text must be an object with a "data" array, and each element
 * becomes one record. Members that are missing or null fall back to zero or empty, while a value
 * of the wrong kind raises ph::Error. The second argument of Parse is the name that such an error
 * starts from, so that a reader can tell which table is damaged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "game/core/ItemInfo.h"
#include "game/core/LanguageInfo.h"
#include "game/core/LevelInfo.h"
#include "game/core/XlsxJsonStructure.h"
#include "game/core/XlsxRecord.h"

namespace {

using ::testing::HasSubstr;
using XlsxInfo::ItemInfo;
using XlsxInfo::LevelInfo;

// A record without its column list cannot be asked for: the loader's
// requirement is checked when the program is built.
struct NotARecord {
    int id = 0;
};
// These are checked by the compiler, so a record type that loses its column list stops the build
// instead of failing a test run.
static_assert(XlsxRecord<ItemInfo>);
static_assert(XlsxRecord<XlsxInfo::LanguageInfo>);
static_assert(!XlsxRecord<NotARecord>);

TEST(XlsxJsonReader, ReadsEveryMemberAndLeavesMissingOnesAtZeroOrEmpty) {
    const std::string text = R"({"data":[
        {"id":7,"itemCategory":"fruit","itemSize":2,"itemName":"Apple","pathName":"Items/",
         "prefabName":"Fruit_Apple","boxScaleRate":0.8,"boxPositionX":0.1,"boxPositionY":0.2,
         "boxPositionZ":-0.3,"boxAngleX":20,"boxAngleY":-15.5,"boxAngleZ":3,"comment":"ignored"},
        {"id":8,"itemCategory":"fruit","itemSize":1,"boxPositionY":null}
    ]})";
    // The "comment" member of the first row has no counterpart in ItemInfo and is passed over, so
    // a sheet may carry extra columns.
    const auto rows = XlsxJsonStructure<ItemInfo>::Parse(text, "items").data;
    ASSERT_EQ(rows.size(), 2u);
    const ItemInfo& full = rows[0];
    EXPECT_EQ(full.id, 7);
    EXPECT_EQ(full.itemCategory, "fruit");
    EXPECT_EQ(full.itemSize, 2);
    EXPECT_EQ(full.itemName, "Apple");
    EXPECT_EQ(full.pathName + full.prefabName, "Items/Fruit_Apple");
    // Values such as 0.8 have no exact float form, so they are compared with a small tolerance;
    // the zeros of the sparse row below are exact.
    EXPECT_FLOAT_EQ(full.boxScaleRate, 0.8f);
    EXPECT_FLOAT_EQ(full.boxPositionX, 0.1f);
    EXPECT_FLOAT_EQ(full.boxPositionY, 0.2f);
    EXPECT_FLOAT_EQ(full.boxPositionZ, -0.3f);
    EXPECT_FLOAT_EQ(full.boxAngleX, 20);
    EXPECT_FLOAT_EQ(full.boxAngleY, -15.5f);
    EXPECT_FLOAT_EQ(full.boxAngleZ, 3);

    const ItemInfo& sparse = rows[1];
    EXPECT_EQ(sparse.boxScaleRate, 0.0f);
    // This member is present but null in the text, and reads the same as one that is left out.
    EXPECT_EQ(sparse.boxPositionY, 0.0f);
    EXPECT_EQ(sparse.itemName, "");
    EXPECT_EQ(sparse.prefabName, "");

    ItemInfo copy = full.Clone();
    copy.boxScaleRate = 2;
    EXPECT_FLOAT_EQ(full.boxScaleRate, 0.8f) << "a clone is a copy, not a view";
}

TEST(XlsxJsonReader, ReadsListsOfTextsAndWholeNumbersWrittenAsDecimals) {
    const auto rows = XlsxJsonStructure<LevelInfo>::Parse(
                          R"({"data":[{"id":3.0,"itemSequence":["","1_4",null],"levelTime":45},
                                      {"id":4}]})",
                          "levels")
                          .data;
    ASSERT_EQ(rows.size(), 2u);
    // 3.0 is accepted for a whole-number member because its value is whole; 1.5 is refused in the
    // damage test below.
    EXPECT_EQ(rows[0].id, 3);
    // The null element becomes an empty text and keeps its place, so the list still has three
    // elements and later positions do not shift.
    EXPECT_EQ(rows[0].itemSequence, (std::vector<std::string>{"", "1_4", ""}));
    EXPECT_FLOAT_EQ(rows[0].levelTime, 45);
    EXPECT_TRUE(rows[1].itemSequence.empty());
}

// A table with no rows is valid, unlike a text in which the "data" array itself is missing.
TEST(XlsxJsonReader, EmptyDataIsAnEmptyTable) {
    EXPECT_TRUE(XlsxJsonStructure<ItemInfo>::Parse(R"({"data":[]})", "items").data.empty());
}

TEST(XlsxJsonReader, DamageIsAnErrorNamingTheTableRowAndMember) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> says;
    };
    // Rows and list elements are counted from 1 in the messages: 14 is the second element of its
    // list, so it is reported as element 2. The two large ids lie one past either end of the
    // 32-bit range, 2147483647 and -2147483648, and must be refused rather than wrapped round.
    const Case cases[] = {
        {R"({"data":[{"id":1},{"id":"2"}]})", {"T (table LevelInfo): row 2", "'id'", "a string"}},
        {R"({"data":[{"id":1.5}]})", {"row 1", "'id'", "whole number", "1.5"}},
        {R"({"data":[{"id":2147483648}]})", {"row 1", "'id'", "2147483648"}},
        {R"({"data":[{"id":-2147483649}]})", {"row 1", "'id'", "-2147483649"}},
        {R"({"data":[{"levelTime":"60"}]})", {"row 1", "'levelTime'", "a number"}},
        {R"({"data":[{"itemCategory":5}]})", {"row 1", "'itemCategory'", "a text"}},
        {R"({"data":[{"itemSequence":"1_4"}]})", {"row 1", "'itemSequence'", "list of texts"}},
        {R"({"data":[{"itemSequence":["1_4",14]}]})", {"row 1", "itemSequence element 2"}},
        {R"({"data":[{"id":1},[2]]})", {"row 2", "JSON object", "array"}},
        {R"({"data":{"id":1}})", {"T (table LevelInfo)", "\"data\" array"}},
        {R"({"rows":[]})", {"T (table LevelInfo)", "\"data\" array"}},
        {R"([{"id":1}])", {"T (table LevelInfo)", "\"data\" array"}},
        {R"({"data":[{"id":1},]})", {"T (table LevelInfo)", "not valid JSON"}},
        {"", {"T (table LevelInfo)", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        try {
            (void)XlsxJsonStructure<LevelInfo>::Parse(c.text, "T (table LevelInfo)");
            // Records the failure and lets the loop go on, so one case that raises nothing does
            // not hide the results of those after it.
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("T (table LevelInfo)"));
            for (std::string_view part : c.says)
                EXPECT_THAT(e.what(), HasSubstr(std::string(part)));
        }
    }
}

}  // namespace
