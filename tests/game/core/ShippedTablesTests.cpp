// The tables the build ships, read the way the game reads them: this is the
// check that the content build and the game agree on names, cipher and
// columns, and that every shipped level can be composed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/core/GameData.h"
#include "game/core/LanguageInfo.h"
#include "game/core/LevelInfoConfig.h"
#include "game/core/SoundInfo.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/util/resources/ResourceManager.h"

namespace {

// The resources root and the GameData tables are shared by the whole process, so the fixture sets
// them before a test and puts them back after it. Rows loaded by one test cannot reach the next.
class ShippedTablesTest : public ::testing::Test {
protected:
    // The folder this build's pipeline wrote, whatever the settings' data
    // folder says, so every build directory tests its own output.
    void SetUp() override {
        ResourceManager::SetResourcesRoot(std::filesystem::path(PAIRHEAP_BUILD_DATA_DIR) /
                                          "resources");
        // Drops tables that may have been loaded from another root, so the first lookup reads this
        // build's output.
        GameData::Reset();
    }
    void TearDown() override {
        GameData::Reset();
        ResourceManager::SetResourcesRoot({});
    }
};

// Items, groups and levels have lower bounds, so adding rows keeps the test passing. Multipliers
// and sounds have exact counts, so adding one there means changing the numbers here.
TEST_F(ShippedTablesTest, EveryTableLoadsWithTheRowsTheGameLooksUp) {
    const auto& items = GameData::ItemInfoDic();
    EXPECT_GE(items.size(), 80u);
    const auto& groups = LevelInfoConfig::ItemInfoGroupDic();
    EXPECT_GE(groups.size(), 6u) << "five categories or more, and \"all\"";
    for (const auto& [category, group] : groups) {
        SCOPED_TRACE(category);
        EXPECT_FALSE(group.smallItems.empty() || group.mediumItems.empty() ||
                     group.bigItems.empty() || group.giantItems.empty());
    }

    const auto& levels = GameData::LevelInfoDic();
    // Asserted rather than expected, because the next lines dereference begin() and rbegin(),
    // which an empty table does not allow.
    ASSERT_GE(levels.size(), 100u);
    // Ids are distinct keys, so a lowest of 1 and a highest equal to the count leave no gap: ids
    // 1, 2 and 4 would give a count of 3 against a highest of 4.
    EXPECT_EQ(levels.begin()->first, 1);
    EXPECT_EQ(levels.rbegin()->first, static_cast<std::int32_t>(levels.size()));
    EXPECT_FALSE(GameData::LevelBoxInfoDic().empty());
    EXPECT_FALSE(GameData::StarBoxInfoDic().empty());
    std::set<std::int32_t> multipliers;
    for (const auto& [id, interval] : GameData::MultiStarIntervalDic()) {
        multipliers.insert(id);
        EXPECT_GT(interval, 0.0f);
    }
    // From 2 to 20 there are 20 - 2 + 1 = 19 whole numbers, so these three checks together demand
    // every multiplier in that range.
    EXPECT_EQ(multipliers.size(), 19u);
    EXPECT_EQ(*multipliers.begin(), 2);
    EXPECT_EQ(*multipliers.rbegin(), 20);

    std::set<std::int32_t> sounds;
    for (const auto& sound : XlsxJsonStructureLoader::Load<XlsxInfo::SoundInfo>()) {
        sounds.insert(sound.id);
        EXPECT_FALSE(sound.filePath.empty());
    }
    EXPECT_EQ(sounds.size(), 13u);
    EXPECT_EQ(*sounds.rbegin(), 13);

    std::set<std::string> keys;
    for (const auto& row : XlsxJsonStructureLoader::Load<XlsxInfo::LanguageInfo>()) {
        keys.insert(row.Key);
        EXPECT_FALSE(row.English.empty() || row.Russian.empty() || row.SimplifiedChinese.empty())
            << row.Key;
    }
    EXPECT_TRUE(keys.contains("金钱不够的提示"));
    EXPECT_TRUE(keys.contains("已经到达最大关"));
}

TEST_F(ShippedTablesTest, EveryLevelFromTwoOnComposes) {
    const auto& items = GameData::ItemInfoDic();
    for (const auto& [id, level] : GameData::LevelInfoDic()) {
        if (id == 1) continue;  // the tutorial's items are fixed
        SCOPED_TRACE("level " + std::to_string(id));
        const std::vector<std::int32_t> ids = LevelInfoConfig::CreateItemIds(level);
        const int groups = level.smallItemGroup + level.mediumItemGroup + level.bigItemGroup +
                           level.giantItemGroup;
        // Two small groups and one medium group make groups 3, so the list must hold 3 *
        // countPerGroup ids.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(LevelInfoConfig::countPerGroup * groups));
        std::map<std::int32_t, int> copies;
        std::map<std::int32_t, int> bySize;
        for (std::int32_t itemId : ids) {
            const auto item = items.find(itemId);
            ASSERT_NE(item, items.end()) << "id " << itemId;
            if (level.itemCategory != LevelInfoConfig::AllCategory) {
                EXPECT_EQ(item->second.itemCategory, level.itemCategory);
            }
            // An item adds to its size on its first copy, so bySize counts different items and can
            // be compared with the group counts.
            if (++copies[itemId] == 1) ++bySize[item->second.itemSize];
        }
        // Also shows that no item serves two groups, since its copies would then be 2 *
        // countPerGroup.
        for (const auto& [itemId, n] : copies) EXPECT_EQ(n, LevelInfoConfig::countPerGroup);
        // Indexing a size that no item had gives 0, which matches a level without groups of that
        // size.
        EXPECT_EQ(bySize[1], level.smallItemGroup);
        EXPECT_EQ(bySize[2], level.mediumItemGroup);
        EXPECT_EQ(bySize[3], level.bigItemGroup);
        EXPECT_EQ(bySize[4], level.giantItemGroup);
    }
}

}  // namespace
