// The hint, pair removal and its ends: the merge with the HUD's stars, the
// cleared level, and the interstitial offered at every 60th removed pair.
#include <gtest/gtest.h>

#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {

class HintTest : public PlayTest {
protected:
    // Uses one hint and waits until its items have arrived or gone back,
    // and any pair they made has been removed.
    bool HintAndWait() {
        manager->Remind();
        return RunUntil([this] { return ResultEmpty(); }, Seconds(5));
    }
    int Hints() const { return PlayerData::RemindCount().Value(); }
};

TEST_F(HintTest, TheHintCompletesThePairWaitingInTheLeftSlot) {
    StartLevel(1);
    Frames(Seconds(1));
    Item* waiting = InPlay(132);
    ASSERT_NE(waiting, nullptr);
    Item* partner = InPlay(132, 1);
    ASSERT_NE(partner, nullptr);
    DragIntoResult(waiting);
    ASSERT_TRUE(ResultSettled());
    ASSERT_EQ(manager->resultCells.size(), 1u);
    const int hints = Hints();

    manager->Remind();
    EXPECT_EQ(Hints(), hints - 1);
    EXPECT_TRUE(manager->isRemindingCellMoving);
    EXPECT_EQ(partner->tr->Parent(), terrain->trRightResultContent);
    // A second press while it is on its way spends nothing.
    manager->Remind();
    EXPECT_EQ(Hints(), hints - 1);

    ASSERT_TRUE(RunUntil([this] { return ResultEmpty(); }, Seconds(3)));
    EXPECT_FALSE(manager->isRemindingCellMoving);
    EXPECT_EQ(manager->items.size(), 6u);
    EXPECT_TRUE(manager->resultCells.empty());
    EXPECT_EQ(InPlay(132), nullptr);
    // The merge started the HUD's stars for one pair.
    EXPECT_EQ(hud->leftStarCount, 1);
    EXPECT_FALSE(hud->isGameSuccess);
}

TEST_F(HintTest, HintsClearTheTutorialAndTheLastMergeWinsTheLevel) {
    StartLevel(1);
    Frames(Seconds(1));
    for (int pair = 1; pair <= 4; ++pair) {
        SCOPED_TRACE(pair);
        ASSERT_TRUE(HintAndWait());
        EXPECT_EQ(manager->items.size(), 8u - 2u * static_cast<std::size_t>(pair));
        // Only the merge that leaves nothing in play wins.
        EXPECT_EQ(hud->isGameSuccess, pair == 4);
    }
    EXPECT_EQ(PlayerData::RemindCount().Value(), 5 - 4);
    EXPECT_EQ(hud->leftStarCount + controller->starCount, 4);
}

TEST_F(HintTest, GoingHomeWhileTheLastPairMergesDoesNotWinTheLevel) {
    StartLevel(1);
    Frames(Seconds(1));
    for (int pair = 1; pair <= 3; ++pair) ASSERT_TRUE(HintAndWait());
    manager->Remind();
    // The pair has arrived and slides together: nothing is left in play.
    ASSERT_TRUE(RunUntil([this] { return manager->resultCells.empty(); }, Seconds(3)));
    ASSERT_TRUE(manager->items.empty());
    controller->Clear();
    Frames(Seconds(1));
    EXPECT_FALSE(hud->isGameSuccess);
    EXPECT_EQ(terrain->trLeftResultContent->ChildCount(), 0u);
    EXPECT_EQ(terrain->trRightResultContent->ChildCount(), 0u);
}

TEST_F(HintTest, AHintWithNothingToSendSpendsNothing) {
    StartDroppedLevel(3);  // two pairs
    GameConfig::moveToResultSpeed().SetValue(2);
    Item* a = manager->items[0];
    Item* b = OtherThan(a->Id());
    ASSERT_NE(b, nullptr);
    DragIntoResult(a, -0.8f);
    ASSERT_TRUE(ResultSettled());
    // The other kind slowly heads for the middle: two items in the area, and
    // the items left in play are one of each kind.
    DragIntoResult(b, 1.4f);
    ASSERT_EQ(manager->resultCells.size(), 2u);
    ASSERT_TRUE(b->IsMoving());
    const int hints = Hints();
    manager->Remind();
    EXPECT_EQ(Hints(), hints);
    EXPECT_FALSE(manager->isRemindingCellMoving);
    EXPECT_TRUE(manager->selectCells.empty());
    // The next hint, with a pair to send, works.
    ASSERT_TRUE(RunUntil(
        [this] { return manager->resultCells.size() == 1 && !manager->resultCells[0]->IsMoving(); },
        Seconds(8)));
    GameConfig::moveToResultSpeed().SetValue(50);
    ASSERT_TRUE(HintAndWait());
    EXPECT_EQ(Hints(), hints - 1);
    EXPECT_EQ(manager->items.size(), 2u);
}

TEST_F(HintTest, AfterGoingHomeMidHintTheNextGamesHintWorks) {
    StartLevel(1);
    Frames(Seconds(1));
    GameConfig::moveToResultSpeed().SetValue(1);
    manager->Remind();
    ASSERT_TRUE(manager->isRemindingCellMoving);
    controller->Clear();
    Frames(1);
    EXPECT_FALSE(manager->isRemindingCellMoving);
    GameConfig::moveToResultSpeed().SetValue(50);
    StartLevel(1);
    Frames(Seconds(1));
    ASSERT_TRUE(HintAndWait());
    EXPECT_EQ(manager->items.size(), 6u);
}

struct InterstitialCase {
    const char* name;
    int level;
    int countBefore;
    bool advertReady;
    int countAfter;
    bool offered;
};

class Interstitial : public HintTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, EverySixtiethRemovedPairAboveLevelTwoOffersTheAdvert) {
    const InterstitialCase& c = GetParam();
    ItemManager::totalRemoveGroupCount = c.countBefore;
    int offers = 0;
    manager->isInterstitialAdReady = [&c] { return c.advertReady; };
    manager->onRemove60Group = [&offers] { ++offers; };
    StartDroppedLevel(c.level);
    ASSERT_TRUE(HintAndWait());
    EXPECT_EQ(ItemManager::totalRemoveGroupCount, c.countAfter);
    EXPECT_EQ(offers, c.offered ? 1 : 0);
    // The hold counts down from 2.5 s once it is set.
    EXPECT_NEAR(hud->adInterval, c.offered ? 2.5f : 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, Interstitial,
    ::testing::Values(InterstitialCase{"LevelTwoCountsNothing", 2, 59, true, 59, false},
                      InterstitialCase{"SixtiethOnLevelThree", 3, 59, true, 60, true},
                      InterstitialCase{"NoAdvertReady", 3, 59, false, 60, false},
                      InterstitialCase{"FiftyNinth", 3, 58, true, 59, false},
                      InterstitialCase{"HundredTwentieth", 3, 119, true, 120, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace play_test
