// The bag's drop: items made ahead one per frame, batches of at most one item
// per drop point at each drop moment, the result border solid until the bag
// has gone, and every item landing in the play area.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {

struct DropCase {
    const char* name;
    int level;
    std::vector<int> batches;  // items released at each drop moment, in order
};

class Drop : public PlayTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, EachDropMomentReleasesOneBatch) {
    const DropCase& c = GetParam();
    ASSERT_EQ(manager->bag->dropPoints.size(), 5u);
    StartLevel(c.level);
    ASSERT_TRUE(manager->isDropping);
    // Watch each drop moment through the action the bag was given.
    std::vector<int> batches;
    bool borderSolidWhileDropping = true;
    auto dropDown = manager->bag->onBagDropDown;
    manager->bag->onBagDropDown = [&] {
        const int before = manager->createdCount;
        borderSolidWhileDropping =
            borderSolidWhileDropping && !terrain->resultBorderCollider->IsTrigger();
        dropDown();
        batches.push_back(manager->createdCount - before);
    };
    ASSERT_TRUE(RunUntil([this] { return !manager->isDropping; }, Seconds(20)));
    EXPECT_EQ(batches, c.batches);
    EXPECT_TRUE(borderSolidWhileDropping);
    // The bag flies out; only then may items pass into the result area.
    EXPECT_FALSE(terrain->resultBorderCollider->IsTrigger());
    ASSERT_TRUE(RunUntil([this] { return !manager->bag->GetNode()->ActiveSelf(); }, Seconds(3)));
    EXPECT_TRUE(terrain->resultBorderCollider->IsTrigger());

    Frames(Seconds(2));
    std::size_t total = 0;
    for (int b : c.batches) total += static_cast<std::size_t>(b);
    ASSERT_EQ(manager->items.size(), total);
    for (const Item* item : manager->items) {
        EXPECT_TRUE(item->tr->ActiveInHierarchy());
        EXPECT_TRUE(InPlayArea(item)) << item->itemInfo.prefabName << " at "
                                      << item->tr->Position().x << ", " << item->tr->Position().z;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Drop,
                         ::testing::Values(DropCase{"TwelveItems", 4, {5, 5, 2}},
                                           DropCase{"TenItems", 5, {5, 5, 0}},
                                           DropCase{"FourItems", 2, {4}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayTest, ItemsAreMadeAheadOnePerFrameWhileTheBagFliesIn) {
    StartLevel(4);
    std::vector<std::size_t> made{manager->items.size()};
    while (made.back() < 12 && made.size() < 30) {
        ph::Engine::Frame();
        made.push_back(manager->items.size());
    }
    ASSERT_EQ(made.back(), 12u);
    EXPECT_EQ(made.front(), 1u);
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_EQ(made[i] - made[i - 1], 1u) << i;
    // Made ahead, they wait switched off until their drop moment.
    EXPECT_EQ(manager->createdCount, 0);
    for (const Item* item : manager->items) EXPECT_FALSE(item->tr->ActiveSelf());
}

TEST_F(PlayTest, NoTouchIsTakenWhileTheBagDrops) {
    StartLevel(4);
    ASSERT_TRUE(RunUntil([this] { return manager->createdCount >= 5; }, Seconds(5)));
    Frames(Seconds(0.4f));
    Item* item = manager->items[0];
    ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(item->tr->Position())));
    Frames(3);
    EXPECT_EQ(manager->curSelectedItem, nullptr);
    ph::Input::Queue(ph::InputEvent::MouseUp(ScreenOf(item->tr->Position())));
    Frames(1);
    EXPECT_TRUE(manager->selectCells.empty());
}

TEST_F(PlayTest, GoingHomeEmptiesTheSceneAndTheNextGameStartsClean) {
    StartDroppedLevel(2);
    ASSERT_EQ(manager->items.size(), 4u);
    controller->Clear();
    Frames(1);
    EXPECT_TRUE(manager->items.empty());
    EXPECT_EQ(manager->itemContent->ChildCount(), 0u);
    EXPECT_FALSE(terrain->GetNode()->ActiveSelf());
    StartDroppedLevel(3);
    EXPECT_EQ(manager->items.size(), 4u);
    EXPECT_EQ(manager->itemContent->ChildCount(), 4u);
}

}  // namespace
}  // namespace play_test
