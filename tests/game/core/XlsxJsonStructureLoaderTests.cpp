/*
 * Tests the path from a table's name to its rows. XlsxJsonStructureLoader enciphers the name to
 * get the resource name, reads that resource, deciphers it and parses the JSON into records. The
 * TablesTest fixture gives each test an empty folder and the test key, and its WriteTable must
 * come before the Load that is to find the table. Faults at each stage surface as ph::Error with
 * the resource name in front.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "game/core/ItemInfo.h"
#include "game/core/Sheet1.h"
#include "game/core/StarBoxInfo.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "tests/game/core/TablesFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using XlsxInfo::ItemInfo;

using XlsxJsonStructureLoaderTest = TablesTest;

// The expected names are the openssl command line's Base64 of the name
// written twice under TestTableKey, with "/" turned into "a" by hand.
TEST_F(XlsxJsonStructureLoaderTest, ResourceNameIsTheNameTwiceEnciphered) {
    struct Case {
        std::string_view fileName;
        std::string_view resource;
    };
    // The fixture asks ResourceName where to write, so the other tests would pass with a different
    // naming rule; these literals are what holds it fixed. "Sheet1" twice is 12 bytes and fits one
    // block, giving 24 characters, while "ItemInfo" twice is 16 bytes and needs two, giving 44. An
    // empty name has no cipher text, which leaves just the folder.
    const Case cases[] = {
        {"ItemInfo", "Jsons\\FJbZyDvcSGdlQnqqFk5U2mWLjDO4lySeekcqsQWECGY="},
        // Base64 "esUotjqaj/k/vDXb4/GJcj3ZkomtnC0xd6/MDJJQHFU=": four slashes.
        {"StarBoxInfo", "Jsons\\esUotjqajakavDXb4aGJcj3ZkomtnC0xd6aMDJJQHFU="},
        {"Sheet1", "Jsons\\oKv3xG87CarA70kMl97OTA=="},
        {"", "Jsons\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileName));
        EXPECT_EQ(XlsxJsonStructureLoader::ResourceName(c.fileName), c.resource);
    }
}

TEST_F(XlsxJsonStructureLoaderTest, LoadsTheTableNamedAfterTheTypeOrGivenByName) {
    WriteTable("ItemInfo", R"({"data":[{"id":1,"itemSize":1},{"id":2,"itemSize":4}]})");
    WriteTable("StarBoxInfo", R"({"data":[{"id":1,"unlockStar":20}]})");
    WriteTable("OldItems", R"({"data":[{"id":9,"itemSize":2}]})");

    // Without an argument the table name comes from the record type, so this must give the same
    // rows as asking for "ItemInfo".
    const auto byType = XlsxJsonStructureLoader::Load<ItemInfo>();
    const auto byName = XlsxJsonStructureLoader::Load<ItemInfo>("ItemInfo");
    ASSERT_EQ(byType.size(), 2u);
    ASSERT_EQ(byName.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(byType[i].id, byName[i].id);
        EXPECT_EQ(byType[i].itemSize, byName[i].itemSize);
    }
    // A name whose cipher text holds "/" is found under "a".
    EXPECT_EQ(XlsxJsonStructureLoader::Load<XlsxInfo::StarBoxInfo>().at(0).unlockStar, 20);
    // Another table read as ItemInfo rows.
    EXPECT_EQ(XlsxJsonStructureLoader::Load<ItemInfo>("OldItems").at(0).id, 9);
}

// The loader keeps no rows between calls: the second Load sees the file written after the first
// one. Callers that need the rows repeatedly have to hold on to them.
TEST_F(XlsxJsonStructureLoaderTest, ReadsAgainOnEveryCall) {
    WriteTable("ItemInfo", R"({"data":[{"id":1}]})");
    EXPECT_EQ(XlsxJsonStructureLoader::Load<ItemInfo>().size(), 1u);
    WriteTable("ItemInfo", R"({"data":[{"id":1},{"id":2}]})");
    EXPECT_EQ(XlsxJsonStructureLoader::Load<ItemInfo>().size(), 2u);
}

TEST_F(XlsxJsonStructureLoaderTest, MissingTableIsNotFoundUnderItsResourceName) {
    // Nothing has been written to this test's fresh folder, so the table is absent. The message
    // carries the resource name with its backslash, not the path of a file.
    try {
        (void)XlsxJsonStructureLoader::Load<XlsxInfo::Sheet1>();
        FAIL() << "no error";
    } catch (const ph::Error& e) {
        EXPECT_STREQ(e.what(), "Jsons\\oKv3xG87CarA70kMl97OTA==: was not found");
    }
}

TEST_F(XlsxJsonStructureLoaderTest, DamagedTableNamesTheResourceAndTheFault) {
    const std::string name = XlsxJsonStructureLoader::ResourceName("ItemInfo");
    // Encrypt gives no value just for empty text, so dereferencing the result is fine for this
    // JSON.
    const std::string good = *ph::TextCipher(TestTableKey).Encrypt(R"({"data":[{"id":1}]})");
    struct Case {
        std::string_view label;
        std::string raw;
        std::string_view says;
    };
    // The JSON in good is 19 bytes, padded to 32 and written as 44 characters. Cutting 4 leaves
    // 40, which is still well-formed Base64 but decodes to 30 bytes, not a multiple of 16.
    const Case cases[] = {
        {"not Base64", "this is not a table", "cannot be deciphered"},
        {"cut short", good.substr(0, good.size() - 4), "cannot be deciphered"},
        {"a line break after it", good + "\n", "cannot be deciphered"},
        {"another key", *ph::TextCipher("AnotherKey000001").Encrypt(R"({"data":[]})"),
         "cannot be deciphered"},
        {"empty", "", "is empty"},
        {"JSON cut short", *ph::TextCipher(TestTableKey).Encrypt(R"({"data":[{"id":1})"),
         "not valid JSON"},
        {"a wrong type", *ph::TextCipher(TestTableKey).Encrypt(R"({"data":[{"id":"one"}]})"),
         "row 1, member 'id'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        // WriteRaw stores the case as it stands; WriteTable would encipher it once more and hide
        // the damage. Each case replaces the file of the one before.
        WriteRaw("ItemInfo", c.raw);
        try {
            (void)XlsxJsonStructureLoader::Load<ItemInfo>();
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), StartsWith(name + " (table ItemInfo)"));
            EXPECT_THAT(e.what(), HasSubstr(std::string(c.says)));
        }
    }
}

}  // namespace
