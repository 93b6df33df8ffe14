/*
 * Checks how a level's list of item ids is composed: items are grouped by category and size class,
 * drawn at random in pairs, and some pairs are pinned to positions by a sequence text. Most tests
 * give LevelInfoConfig a fixed item table through Init and pass a hand-made level to
 * CreateItemIds; the last goes through the table files and the player's current level. The groups
 * are static state, so they must be set before ids are created. As the draws are random, tests
 * check counts, size classes and pinned positions, often over many runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/LevelInfoConfig.h"
#include "game/data/PlayerData.h"
#include "game/util/Extensions.h"
#include "tests/game/core/TablesFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using XlsxInfo::ItemInfo;
using XlsxInfo::LevelInfo;

ItemInfo Item(std::int32_t id, std::string category, std::int32_t size) {
    ItemInfo item;
    item.id = id;
    item.itemCategory = std::move(category);
    item.itemSize = size;
    return item;
}

// The groups are in the order small, medium, big, giant, and count pairs rather than ids. The id
// is fixed at 9, which is why the tests of messages look for "level 9".
LevelInfo Level(std::string category, std::array<std::int32_t, 4> groups,
                std::vector<std::string> sequence = {}) {
    LevelInfo level;
    level.id = 9;
    level.itemCategory = std::move(category);
    level.smallItemGroup = groups[0];
    level.mediumItemGroup = groups[1];
    level.bigItemGroup = groups[2];
    level.giantItemGroup = groups[3];
    level.itemSequence = std::move(sequence);
    return level;
}

std::vector<std::int32_t> Ids(const std::vector<ItemInfo>& items) {
    std::vector<std::int32_t> ids;
    for (const ItemInfo& item : items) ids.push_back(item.id);
    return ids;
}

// Ids by hundreds: 1xx small, 2xx medium, 3xx big, 4xx giant, so a test can
// read an id's size class off it.
std::int32_t SizeOf(std::int32_t id) {
    // Integer division keeps only the hundreds: 303 gives 3, a big item.
    return id / 100;
}

// Fruit: 4 small, 2 medium, 3 big, 2 giant. Toys: 1 of each.
std::vector<ItemInfo> Table() {
    return {Item(101, "fruit", 1), Item(102, "fruit", 1), Item(103, "fruit", 1),
            Item(104, "fruit", 1), Item(201, "fruit", 2), Item(202, "fruit", 2),
            Item(301, "fruit", 3), Item(302, "fruit", 3), Item(303, "fruit", 3),
            Item(401, "fruit", 4), Item(402, "fruit", 4), Item(111, "toys", 1),
            Item(211, "toys", 2),  Item(311, "toys", 3),  Item(411, "toys", 4)};
}

// Every id of `ids` occurs exactly twice; returns the distinct ids by size class.
std::map<std::int32_t, std::set<std::int32_t>> PairsBySize(const std::vector<std::int32_t>& ids) {
    std::map<std::int32_t, int> count;
    for (std::int32_t id : ids) ++count[id];
    std::map<std::int32_t, std::set<std::int32_t>> bySize;
    for (const auto& [id, n] : count) {
        // EXPECT lets the check go on, so one run names each id with a wrong count.
        EXPECT_EQ(n, LevelInfoConfig::countPerGroup) << "id " << id;
        bySize[SizeOf(id)].insert(id);
    }
    return bySize;
}

class LevelInfoConfigTest : public ::testing::Test {
protected:
    // Sets the table anew for each test, because the groups outlive a test and the first one
    // replaces them.
    void SetUp() override { LevelInfoConfig::Init(Table()); }
};

TEST_F(LevelInfoConfigTest, GroupsByCategoryAndSizeInTableOrderWithEveryItemInAll) {
    // Sizes 0 and 5 lie just outside the valid classes. Item 901 shares a category with valid
    // items, while 900 is alone in its own, which shows that a category appears even if none of
    // its items can be used.
    LevelInfoConfig::Init({Item(101, "fruit", 1), Item(401, "fruit", 4), Item(102, "fruit", 1),
                           Item(111, "toys", 1), Item(900, "ghost", 0), Item(901, "fruit", 5),
                           Item(121, "all", 1)});
    const auto& groups = LevelInfoConfig::ItemInfoGroupDic();
    // fruit, toys, ghost and all.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_THAT(Ids(groups.at("fruit").smallItems), ElementsAre(101, 102));
    EXPECT_THAT(Ids(groups.at("fruit").giantItems), ElementsAre(401));
    EXPECT_THAT(Ids(groups.at("toys").smallItems), ElementsAre(111));
    // A size class outside 1 to 4 keeps the item out, but its category exists.
    const ItemInfoGroup& ghost = groups.at("ghost");
    EXPECT_TRUE(ghost.smallItems.empty() && ghost.mediumItems.empty() && ghost.bigItems.empty() &&
                ghost.giantItems.empty());
    // Asking a known category for nothing gives an empty list; an unknown category is an error
    // instead, as a later test shows.
    EXPECT_TRUE(LevelInfoConfig::CreateItemIds(Level("ghost", {0, 0, 0, 0})).empty());
    // An item of the category "all" is in that group once, not twice.
    EXPECT_THAT(Ids(groups.at("all").smallItems), ElementsAre(101, 102, 111, 121));
    EXPECT_THAT(Ids(groups.at("all").giantItems), ElementsAre(401));
}

TEST_F(LevelInfoConfigTest, WithoutSequenceEveryDrawnIdComesTwiceInRandomOrder) {
    std::set<std::vector<std::int32_t>> orders;
    for (int run = 0; run < 40; ++run) {
        const auto ids = LevelInfoConfig::CreateItemIds(Level("fruit", {3, 0, 2, 0}, {"", ""}));
        // Three small and two big pairs make 5 pairs, so 10 ids.
        ASSERT_EQ(ids.size(), 10u);
        auto bySize = PairsBySize(ids);
        EXPECT_EQ(bySize[1].size(), 3u);
        EXPECT_EQ(bySize[3].size(), 2u);
        EXPECT_EQ(bySize.size(), 2u) << "only small and big ids";
        orders.insert(ids);
    }
    // Asking for more than 20 different lists in 40 runs proves that each call draws again, and
    // leaves room for chance repeats.
    EXPECT_GT(orders.size(), 20u) << "the ids and their order are drawn anew each game";
}

TEST_F(LevelInfoConfigTest, DrawsFromTheLevelsCategoryOrFromAll) {
    for (int run = 0; run < 20; ++run) {
        // The toys are 111, 211, 311 and 411, and no fruit id ends in 11, so the remainder tells
        // the category.
        for (std::int32_t id : LevelInfoConfig::CreateItemIds(Level("toys", {1, 1, 1, 1})))
            EXPECT_EQ(id % 100, 11) << "toys only";
    }
    // These are exactly the numbers of items per size class in the whole table, for example 4
    // fruit and 1 toy make 5 small. It can only work if both categories are in "all" and no id is
    // drawn twice.
    const auto ids = LevelInfoConfig::CreateItemIds(Level("all", {5, 3, 4, 3}));
    auto bySize = PairsBySize(ids);
    EXPECT_EQ(bySize[1].size(), 5u);
    EXPECT_EQ(bySize[4].size(), 3u);
}

TEST_F(LevelInfoConfigTest, SequencesPinPairsAtTheirPositions) {
    struct Case {
        const char* label;
        LevelInfo level;
        // Per pinned pair, from 1: its first position and its size class.
        std::vector<std::pair<std::size_t, std::int32_t>> pinned;
    };
    // An entry is a position from 1 and a size class. For "3_1,3_1" the medium pair m is left
    // unpinned: the list goes from m m to m m a a, then to m m b b a a, so the first small pair
    // moves from 3 to 5. In the last case nothing is left unpinned, and the second entry pushes
    // the medium pair from 1 to 3.
    const Case cases[] = {
        {"an empty text is ignored", Level("fruit", {2, 1, 0, 1}, {"", "1_4"}), {{1, 4}}},
        {"the second entry counts in the list after the first insertion",
         Level("fruit", {2, 1, 0, 0}, {"3_1,3_1"}),
         {{1, 2}, {3, 1}, {5, 1}}},
        {"a pair put at the very end", Level("fruit", {1, 0, 1, 0}, {"3_3"}), {{3, 3}}},
        {"empty entries are dropped",
         Level("fruit", {1, 0, 0, 2}, {",1_4,,1_4,"}),
         {{1, 4}, {3, 4}}},
        {"everything pinned", Level("toys", {1, 1, 0, 0}, {"1_2,1_1"}), {{1, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Repeated because the other pairs are shuffled, and a single run could put the right pair
        // in place by chance.
        for (int run = 0; run < 20; ++run) {
            const auto ids = LevelInfoConfig::CreateItemIds(c.level);
            const auto bySize = PairsBySize(ids);
            std::size_t total = 0;
            for (std::int32_t n : {c.level.smallItemGroup, c.level.mediumItemGroup,
                                   c.level.bigItemGroup, c.level.giantItemGroup})
                total += static_cast<std::size_t>(n);
            // Pinned pairs are taken out of the level's group counts, not added to them.
            ASSERT_EQ(ids.size(), 2 * total);
            for (const auto& [position, size] : c.pinned) {
                // Guards the indexing below: a pair at position p takes the indices p - 1 and p,
                // so the list needs at least p + 1 ids.
                ASSERT_LE(position + 1, ids.size());
                EXPECT_EQ(ids[position - 1], ids[position]) << "pair at " << position;
                EXPECT_EQ(SizeOf(ids[position - 1]), size) << "pair at " << position;
            }
        }
    }
}

TEST_F(LevelInfoConfigTest, ChoosesAmongTheAlternativesAtRandom) {
    // A fixed seed makes the draws repeatable, so seeing both alternatives within 60 runs does not
    // depend on luck.
    ph::Random::Seed(7);
    std::set<std::int32_t> firstSizes;
    for (int run = 0; run < 60; ++run) {
        const auto ids =
            LevelInfoConfig::CreateItemIds(Level("fruit", {1, 0, 0, 1}, {"1_4", "", "1_1"}));
        EXPECT_EQ(ids[0], ids[1]);
        firstSizes.insert(SizeOf(ids[0]));
    }
    // Size 4 comes first when "1_4" is drawn and size 1 when "1_1" is, so both must have been
    // chosen at least once.
    EXPECT_EQ(firstSizes, (std::set<std::int32_t>{1, 4}));
}

TEST_F(LevelInfoConfigTest, EntryOfAnotherSizeClassIsLoggedAndPinsNothing) {
    std::vector<std::string> lines;
    // Each line is copied into a string, because the view need not outlive the call.
    ph::Log::SetSink([&](ph::LogSeverity, std::string_view line) { lines.emplace_back(line); });
    // Only "1_4" names a valid size class. The entries around it are skipped without stopping the
    // sequence, so the giant pair still lands first.
    const auto ids = LevelInfoConfig::CreateItemIds(Level("fruit", {1, 0, 0, 1}, {"1_5,1_4,3_0"}));
    // Takes the lambda out again, since it refers to the local lines and must not be called after
    // the test.
    ph::Log::SetSink({});
    ASSERT_EQ(ids.size(), 4u);
    PairsBySize(ids);
    EXPECT_EQ(SizeOf(ids[0]), 4);
    EXPECT_EQ(ids[0], ids[1]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("level 9"));
    EXPECT_THAT(lines[0], HasSubstr("\"1_5\" has size class 5"));
    EXPECT_THAT(lines[1], HasSubstr("\"3_0\" has size class 0"));
}

TEST_F(LevelInfoConfigTest, LevelTheGroupsCannotServeIsAnErrorNamingIt) {
    struct Case {
        LevelInfo level;
        const char* says;
    };
    // A position may run from 1 to one past the end of the list as it stands. With two small pairs
    // and "4_1", one pair is left unpinned, so the list has 2 ids and 3 is the last valid
    // position. In "1_1,6_1" the first insertion makes it 4 ids, so 5 would be the last. With a
    // single pair that is pinned, the list is still empty, hence "0 ids".
    const Case cases[] = {
        {Level("vegetables", {1, 0, 0, 0}), "no item has the category \"vegetables\""},
        {Level("fruit", {5, 0, 0, 0}), "asks for 5 small items of category \"fruit\", which has 4"},
        {Level("toys", {0, 0, 0, 2}), "asks for 2 giant items"},
        {Level("fruit", {0, -1, 0, 0}), "asks for -1 medium items"},
        {Level("fruit", {1, 0, 0, 1}, {"1_4,1_4"}), "pins more giant pairs than the level has"},
        {Level("fruit", {1, 0, 0, 0}, {"1-1"}), "entry \"1-1\" is not a position and a size class"},
        {Level("fruit", {1, 0, 0, 0}, {"x_1"}), "entry \"x_1\" is not"},
        {Level("fruit", {1, 0, 0, 0}, {"1"}), "entry \"1\" is not"},
        {Level("fruit", {1, 0, 0, 0}, {"0_1"}), "position 0, but the list has 0 ids"},
        {Level("fruit", {2, 0, 0, 0}, {"4_1"}), "position 4, but the list has 2 ids"},
        {Level("fruit", {3, 0, 0, 0}, {"1_1,6_1"}), "position 6, but the list has 4 ids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            (void)LevelInfoConfig::CreateItemIds(c.level);
            // Records the missing error without leaving the loop, so the other cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("level 9"));
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
}

TEST_F(LevelInfoConfigTest, ShufflingOneElementDrawsNothingAndKeepsIt) {
    ItemInfoGroup group;
    group.smallItems = {Item(101, "fruit", 1)};
    group.giantItems = {Item(401, "fruit", 4)};
    group.Shuffle();
    EXPECT_THAT(Ids(group.smallItems), ElementsAre(101));
    EXPECT_THAT(Ids(group.giantItems), ElementsAre(401));

    // Both generators have the same seed, but only one goes through Shuffle. Their next numbers
    // agree if the shuffle took none from it.
    for (std::size_t size : {0u, 1u}) {
        std::vector<int> list(size, 5);
        ph::RandomGenerator used(42);
        ph::RandomGenerator fresh(42);
        Extensions::Shuffle(list, used);
        EXPECT_EQ(list, std::vector<int>(size, 5));
        EXPECT_EQ(used.Range(0, 1 << 30), fresh.Range(0, 1 << 30)) << "no number was drawn";
    }
}

using CurrentLevelTest = TablesTest;

TEST_F(CurrentLevelTest, ComposesThePlayersCurrentLevelFromTheTables) {
    // Item 401 is the only giant one, so the entry "1_4" fixes not just the size class but the
    // exact id at the front. Level 2 asks for 2 small pairs and 1 giant pair, which makes 6 ids.
    WriteGameplayTables(R"({"data":[{"id":101,"itemCategory":"fruit","itemSize":1},
                                    {"id":102,"itemCategory":"fruit","itemSize":1},
                                    {"id":401,"itemCategory":"fruit","itemSize":4}]})",
                        R"({"data":[{"id":1,"itemCategory":"fruit","smallItemGroup":1},
                                    {"id":2,"itemCategory":"fruit","smallItemGroup":2,
                                     "giantItemGroup":1,"itemSequence":["1_4"]}]})");
    PlayerData::CurLevel().SetValue(2);
    // Without an argument, the level comes from the row of the player's current level.
    const auto ids = LevelInfoConfig::CreateItemIds();
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], 401);
    EXPECT_EQ(ids[1], 401);
    PairsBySize(ids);

    // There is no row for level 3, which must raise an error rather than give an empty list.
    PlayerData::CurLevel().SetValue(3);
    EXPECT_THROW((void)LevelInfoConfig::CreateItemIds(), ph::Error);
}

}  // namespace
