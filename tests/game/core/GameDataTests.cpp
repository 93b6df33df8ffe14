/*
 * Checks that the gameplay tables are loaded on first access, kept afterwards, and refused with a
 * precise error when one is faulty. The tests write table files through the fixture and then call
 * an accessor, which triggers the load. The loaded tables are static state shared by the
 * accessors, so files must be written before the first access, and a later change shows only after
 * GameData::Reset().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Error.h"
#include "game/core/GameData.h"
#include "game/core/LevelInfoConfig.h"
#include "game/data/PlayerData.h"
#include "tests/game/core/TablesFixture.h"

namespace {

using ::testing::HasSubstr;

// Item 12 has no boxScaleRate and level 1 no bigItemGroup, so the tests also cover rows with
// absent keys.
constexpr const char* Items = R"({"data":[
    {"id":11,"itemCategory":"fruit","itemSize":1,"prefabName":"Fruit_Cherry","boxScaleRate":1},
    {"id":12,"itemCategory":"toys","itemSize":3,"prefabName":"Toy_Train"}]})";
constexpr const char* Levels = R"({"data":[
    {"id":1,"itemCategory":"fruit","smallItemGroup":1,"levelTime":60},
    {"id":2,"itemCategory":"all","smallItemGroup":1,"bigItemGroup":1,"levelTime":45.5}]})";

using GameDataTest = TablesTest;

TEST_F(GameDataTest, LoadsEveryGameplayTableOnFirstUseAndKeepsIt) {
    WriteGameplayTables(Items, Levels);

    const auto& items = GameData::ItemInfoDic();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at(12).prefabName, "Toy_Train");
    // Compares addresses, since a fresh copy of the record would pass a comparison of values.
    EXPECT_EQ(&GameData::ItemInfoDic().at(11), &items.at(11)) << "records are handed out shared";
    EXPECT_EQ(GameData::LevelInfoDic().size(), 2u);
    EXPECT_EQ(GameData::LevelBoxInfoDic().at(1).coinCount, 50);
    EXPECT_EQ(GameData::StarBoxInfoDic().at(1).remindCount, 1);
    EXPECT_FLOAT_EQ(GameData::MultiStarIntervalDic().at(3), 2.5f);
    // The item table went to the level composition as well.
    EXPECT_EQ(LevelInfoConfig::ItemInfoGroupDic().at("toys").bigItems.at(0).id, 12);

    // The file now has no rows, so reading it again would give 0 items instead of 2.
    WriteTable("ItemInfo", R"({"data":[]})");
    EXPECT_EQ(GameData::ItemInfoDic().size(), 2u) << "the tables are loaded once";
}

TEST_F(GameDataTest, LevelTimeIsTheClockOfTheCurrentLevel) {
    WriteGameplayTables(Items, Levels);
    PlayerData::CurLevel().SetValue(2);
    EXPECT_FLOAT_EQ(GameData::LevelTime(), 45.5f);
    // The level table has rows 1 and 2 only.
    PlayerData::CurLevel().SetValue(3);
    try {
        (void)GameData::LevelTime();
        FAIL() << "no error";
    } catch (const ph::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("no row for level 3"));
    }
}

TEST_F(GameDataTest, EmptyTablesGiveEmptyMaps) {
    const char* empty = R"({"data":[]})";
    WriteGameplayTables(empty, empty);
    WriteTable("MultiStarInterval", empty);
    EXPECT_TRUE(GameData::ItemInfoDic().empty());
    EXPECT_TRUE(GameData::LevelInfoDic().empty());
    EXPECT_TRUE(GameData::MultiStarIntervalDic().empty());
}

TEST_F(GameDataTest, FaultyTableLeavesTheHolderUnloadedUntilItLoads) {
    struct Case {
        const char* label;
        const char* table;
        const char* text;  // null: the resource is missing
        const char* says;
    };
    // Messages count rows from 1: id 4 stands first and third, hence "rows 1 and 3".
    const Case cases[] = {
        {"duplicate item id", "ItemInfo", R"({"data":[{"id":4},{"id":5},{"id":4}]})",
         "(table ItemInfo): id 4 is used by rows 1 and 3"},
        {"duplicate level id", "LevelInfo", R"({"data":[{"id":1},{"id":1}]})",
         "(table LevelInfo): id 1 is used by rows 1 and 2"},
        {"duplicate multiplier", "MultiStarInterval", R"({"data":[{"id":2},{"id":2}]})",
         "(table MultiStarInterval): id 2 is used by rows 1 and 2"},
        {"missing star chests", "StarBoxInfo", nullptr, ": was not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each pass ends with a successful load. Without the reset, the next pass would get the
        // kept tables and never read the faulty one.
        GameData::Reset();
        WriteGameplayTables(Items, Levels);
        if (c.text) {
            WriteTable(c.table, c.text);
        } else {
            std::filesystem::remove(TableFile(c.table));
        }
        // Asking for levels is enough whichever table is faulty, because one access loads them
        // all.
        try {
            (void)GameData::LevelInfoDic();
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
        // No reset here on purpose: a failed load must not count as loaded, so the next access has
        // to read the mended files by itself.
        WriteGameplayTables(Items, Levels);
        EXPECT_EQ(GameData::LevelInfoDic().size(), 2u) << "loads once the table is mended";
    }
}

}  // namespace
