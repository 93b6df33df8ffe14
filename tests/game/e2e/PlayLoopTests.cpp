// The offline loop as a player plays it: ten levels in a row from the home
// window with the stars, props, coins and chests checked against the tables
// after each; a lost level restarted or left for home; a time-out continued
// with coins (and refused for want of them); a hint and a freeze bought in
// the shop from the HUD, the game resuming and the props working.
#include <string>
#include <vector>

#include "game/screens/ShopWindow.h"
#include "tests/game/e2e/PlayerFixture.h"

namespace {

using PlayLoop = PlayerFixture;

// The home window's chest and coin displays as the rules give them for `r`.
struct HomeDisplays {
    // The three strings are compared exactly as the labels show them, so both chest texts have the
    // form "progress/goal", for example "1/3". The two flags tell whether the claim buttons are
    // active in the hierarchy.
    std::string coins, levelChest, starChest;
    bool levelChestButton = false, starChestButton = false;
    bool operator==(const HomeDisplays&) const = default;
};

// Printed by the test framework when two displays differ, so a failure names the button that was
// showing.
std::ostream& operator<<(std::ostream& out, const HomeDisplays& d) {
    return out << "{coins " << d.coins << ", level chest " << d.levelChest
               << (d.levelChestButton ? " (button)" : "") << ", star chest " << d.starChest
               << (d.starChestButton ? " (button)" : "") << "}";
}

TEST_F(PlayLoop, TheBotPlaysTenLevelsInARowFromTheHomeWindow) {
    Launch("ready");
    LevelRunner* runner = AddRunner(10);
    std::vector<Record> atHome;
    std::vector<HomeDisplays> shown;
    // Called with the home window up, once before the first level and once after each game, so
    // entry 0 is the fresh record and entry i + 1 is the state after level i + 1. The record and
    // the labels are taken in the same call and so share an index.
    runner->onHome = [&] {
        atHome.push_back(Now());
        MainWindow* home = ui->GetWindow<MainWindow>();
        shown.push_back({home->txtCoin->GetText(), home->txtLevelChest->GetText(),
                         home->txtStarChest->GetText(),
                         home->btnLevelChest->GetNode()->ActiveInHierarchy(),
                         home->btnStarChest->GetNode()->ActiveInHierarchy()});
    };
    std::set<int> ratedAt;  // the levels on the record while the rating window showed
    ASSERT_TRUE(Run(
        [&] {
            // The condition runs before every frame, and the set folds the many frames of one
            // showing into a single entry. The record has already moved on by then: after the pass
            // of level 8 it reads 9.
            if (ui->IsShowWindow("RateUsWindow")) ratedAt.insert(PlayerData::CurLevel().Value());
            return runner->Done();
        },
        Seconds(900)))
        << runner->results.size() << " games ended";
    // These three sizes must hold before the loop below indexes the vectors, so they stop the test
    // instead of only marking it failed.
    ASSERT_EQ(runner->results.size(), 10u);
    ASSERT_EQ(atHome.size(), 11u);
    ASSERT_EQ(games.size(), 10u);

    Record expected{1, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(atHome[0], expected);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelRunner::LevelResult& result = runner->results[static_cast<std::size_t>(i)];
        EXPECT_EQ(result.level, i + 1);
        // AfterPass assumes a pass, so a lost level ends the test here; otherwise every later
        // comparison would fail as well.
        ASSERT_TRUE(result.passed)
            << "lost after " << result.playTime << " s, "
            << games[static_cast<std::size_t>(i)].pairTimes.size() << " pairs gone";
        const GameLog& game = games[static_cast<std::size_t>(i)];
        const TableRow& row = levels.at(i + 1);
        // Each item group in the table counts as one pair, so the four size columns add up to the
        // number of merges Watch should have logged.
        const auto pairs =
            i == 0 ? 4u  // the tutorial set
                   : static_cast<std::size_t>(row.at("smallItemGroup") + row.at("mediumItemGroup") +
                                              row.at("bigItemGroup") + row.at("giantItemGroup"));
        EXPECT_EQ(game.pairTimes.size(), pairs);
        const std::set<int> stars = ExpectedStars(game);
        EXPECT_TRUE(stars.count(result.stars))
            << result.stars << " stars; the rules allow " << testing::PrintToString(stars);
        // The expectation is carried from level to level using the stars actually shown, since the
        // timing rules can allow more than one count. The runner claims chests at home, hence
        // Claimed: passing level 3 makes the level 4, and a row with unlockLevel 3 is then paid
        // because 3 < 4.
        expected = AfterPass(expected, result.stars, false, Claimed);
        EXPECT_EQ(atHome[static_cast<std::size_t>(i) + 1], expected);

        // AfterPass has already stepped past the claimed rows, so these are the next chests to
        // earn.
        const TableRow& levelChest = levelChests.at(expected.levelChest);
        const TableRow& starChest = starChests.at(expected.starChest);
        // Progress counts levels passed, one less than the level on the record: after level 1 the
        // record says 2 and the text starts with "1/". Both buttons are expected to be hidden
        // because every chest that was due has been claimed.
        const HomeDisplays rules{std::to_string(expected.coins),
                                 std::to_string(expected.level - 1) + "/" +
                                     std::to_string(static_cast<int>(levelChest.at("unlockLevel"))),
                                 std::to_string(expected.stars) + "/" +
                                     std::to_string(static_cast<int>(starChest.at("unlockStar"))),
                                 false, false};
        EXPECT_EQ(shown[static_cast<std::size_t>(i) + 1], rules);
    }
    // Level chests after levels 3, 6 and 10 (rows 1 to 3).
    EXPECT_EQ(runner->levelChestsClaimed, 3);
    // The row starts at 1 and rises by one per claim, so the row less one is the number of star
    // chests claimed.
    EXPECT_EQ(runner->starChestsClaimed, expected.starChest - 1);
    EXPECT_TRUE(PlayerData::IsUnlockRemind().Value());
    EXPECT_TRUE(PlayerData::IsUnlockFreeze().Value());
    EXPECT_EQ(
        EventNames("Level_"),
        (std::vector<std::string>{"Level_01", "Level_02", "Level_03", "Level_04", "Level_05",
                                  "Level_06", "Level_07", "Level_08", "Level_09", "Level_10"}));
    EXPECT_TRUE(EventNames("levelfail_").empty());
    EXPECT_EQ(ratedAt, std::set<int>{9}) << "the rating window follows the pass of level 8";
    // Each start from home from level 3 on offers an interstitial.
    int interstitials = 0;
    for (const nlohmann::json& e : Analytics())
        if (e.at("name") == "ad_inter") {
            ++interstitials;
            EXPECT_EQ(e.at("parameters"), (nlohmann::json{{"placement", "game_start"}}));
        }
    // Levels 3 to 10 make eight starts.
    EXPECT_EQ(interstitials, 8);
}

TEST_F(PlayLoop, ALostLevelIsRestartedOrLeftForHome) {
    for (const LevelRunner::FailChoice choice :
         {LevelRunner::FailChoice::Restart, LevelRunner::FailChoice::Home}) {
        const bool restart = choice == LevelRunner::FailChoice::Restart;
        SCOPED_TRACE(restart ? "restart" : "home");
        // The framework has already run SetUp for the first round and will run TearDown after the
        // last, so each round closes the previous fixture and opens a new one. The games vector is
        // not cleared between rounds, which is why the checks use games.back().
        TearDown();
        SetUp();
        const Record start{2, 5, 30, 1, 0, 1, 1};
        Launch("ready", start);
        ASSERT_TRUE(StartFromHome());
        ASSERT_TRUE(RunOutOfTime());
        ASSERT_TRUE(ui->IsShowWindow("TimeOutWindow"));
        EXPECT_EQ(controller->State, GameState::Pausing);
        ASSERT_TRUE(Tap("TimeOutWindow/btnClose"));
        ASSERT_TRUE(ui->IsShowWindow("FailedWindow"));
        EXPECT_FALSE(ui->IsShowWindow(GameWindow::Name));
        EXPECT_EQ(ph::Time::TimeScale(), 1);
        std::int32_t failures = 0;
        // The dictionary is keyed by level number, and the count is written to the second
        // argument.
        EXPECT_TRUE(PlayerData::FailedCountDic().TryGetValue(2, failures));
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(Now(), start) << "a lost level costs and earns nothing";

        if (restart) {
            ASSERT_TRUE(Tap("FailedWindow/btnRestart"));
            ASSERT_TRUE(WaitForPlay());
            EXPECT_EQ(PlayerData::CurLevel().Value(), 2);
            EXPECT_FALSE(controller->hasRevived) << "the restarted game has its continue again";
            // The clock must still be full once the drop has ended; the tolerance is three frames
            // of 1/60 s.
            EXPECT_NEAR(Hud()->countDownTime, static_cast<float>(levels.at(2).at("levelTime")),
                        0.05f);
            ASSERT_TRUE(ClearLevel());
            // Read while the success window is still up, before the tap that leaves it.
            const int stars = StarsShown();
            EXPECT_TRUE(ExpectedStars(games.back()).count(stars));
            ASSERT_TRUE(NextToHome());
            // No runner is there to claim chests, so just the level and the stars move: from level
            // 2 with 5 stars to level 3 with 5 plus the stars earned.
            EXPECT_EQ(Now(), AfterPass(start, stars, false, Unclaimed));
            EXPECT_EQ(EventNames("Level_"), std::vector<std::string>{"Level_02"});
        } else {
            ASSERT_TRUE(Tap("FailedWindow/btnHome"));
            ASSERT_TRUE(
                Run([] { return PlayerBot::ButtonPoint("MainWindow/btnStart").has_value(); },
                    Seconds(10)));
            EXPECT_EQ(controller->State, GameState::Idle);
            EXPECT_TRUE(controller->itemManager->items.empty());
            EXPECT_EQ(Now(), start);
            // The same level starts again from home, with its continue.
            ASSERT_TRUE(StartFromHome());
            EXPECT_EQ(PlayerData::CurLevel().Value(), 2);
            EXPECT_FALSE(controller->hasRevived);
            ASSERT_TRUE(RunOutOfTime());
            // RunOutOfTime also returns true for the failed window, so this check is what proves
            // the continue is offered again.
            EXPECT_TRUE(ui->IsShowWindow("TimeOutWindow"));
        }
        const std::vector<nlohmann::json> events = Analytics();
        const auto fail = std::find_if(events.begin(), events.end(), [](const nlohmann::json& e) {
            return e.at("name") == "levelfail_02";
        });
        // Guards the dereference below. The search finds the first failure of level 2, hence a
        // count of 1.
        ASSERT_NE(fail, events.end());
        EXPECT_EQ(fail->at("parameters"), (nlohmann::json{{"failed_count", 1}}));
    }
}

TEST_F(PlayLoop, ATimeOutIsContinuedWithCoinsOnlyWhenThePlayerHasAHundred) {
    // The two amounts sit on either side of the price, so the second round fails by a single coin.
    for (const int coins : {100, 99}) {
        SCOPED_TRACE(std::to_string(coins) + " coins");
        TearDown();
        SetUp();
        const Record start{2, 0, coins, 0, 0, 1, 1};
        Launch("ready", start);
        ASSERT_TRUE(StartFromHome());
        ASSERT_TRUE(RunOutOfTime());
        // Tap reports only that the button was pressed, not that the purchase went through, so the
        // outcome is checked separately in each branch.
        ASSERT_TRUE(Tap("TimeOutWindow/btnCostCoin"));
        if (coins == 100) {
            EXPECT_FALSE(ui->IsShowWindow("TimeOutWindow"));
            EXPECT_EQ(PlayerData::CoinCount().Value(), 0);
            EXPECT_EQ(controller->State, GameState::Gaming);
            EXPECT_EQ(ph::Time::TimeScale(), 1);
            // The tolerance leaves room for the few frames Tap runs after the press, during which
            // the clock is already moving.
            EXPECT_NEAR(Hud()->countDownTime, 60, 0.1f);
            EXPECT_TRUE(controller->hasRevived);
            // RunOutOfTime stopped the bot from playing items; ClearLevel switches it back on.
            ASSERT_TRUE(ClearLevel());
            const int stars = StarsShown();
            EXPECT_TRUE(ExpectedStars(games.back()).count(stars));
            ASSERT_TRUE(NextToHome());
            Record paid = start;
            paid.coins = 0;
            EXPECT_EQ(Now(), AfterPass(paid, stars, false, Unclaimed));
        } else {
            EXPECT_EQ(TipKeys(), std::vector<std::string>{"金钱不够的提示"});
            EXPECT_TRUE(ui->IsShowWindow("TimeOutWindow"));
            // A refused purchase must leave the game stopped under the window, so that closing it
            // still leads to the failed window.
            EXPECT_EQ(controller->State, GameState::Pausing);
            EXPECT_EQ(ph::Time::TimeScale(), 0);
            EXPECT_EQ(Now(), start);
            ASSERT_TRUE(Tap("TimeOutWindow/btnClose"));
            EXPECT_TRUE(ui->IsShowWindow("FailedWindow"));
            EXPECT_EQ(Now(), start);
        }
    }
}

TEST_F(PlayLoop, AHintAndAFreezeBoughtInTheShopFromTheHudWork) {
    // The unlock flags are not part of Record, so Launch does not set them.
    PlayerData::IsUnlockRemind().SetValue(true);
    PlayerData::IsUnlockFreeze().SetValue(true);
    const Record start{10, 0, 200, 0, 0, 4, 1};
    Launch("ready", start);
    // With the bot leaving the items alone, the only pair that can go is the hint's. The bot
    // exists only after Launch.
    bot->playItems = false;
    ASSERT_TRUE(StartFromHome());

    // No hint: the button opens the shop on it with the game stopped.
    ASSERT_TRUE(Tap("GameWindow/btnRemind"));
    ASSERT_TRUE(ui->IsShowWindow(ShopWindow::Name));
    EXPECT_EQ(controller->State, GameState::Pausing);
    EXPECT_EQ(ph::Time::TimeScale(), 0);
    ASSERT_TRUE(Tap("ShopWindow/btnPurchaseRemind"));
    EXPECT_EQ(PlayerData::CoinCount().Value(), 100);
    EXPECT_EQ(PlayerData::RemindCount().Value(), 1);
    ASSERT_TRUE(Tap("ShopWindow/btnClose"));
    ASSERT_TRUE(Run([this] { return !ui->IsShowWindow(ShopWindow::Name); }, Seconds(2)));
    EXPECT_FALSE(ui->IsShowWindow("VideoShopWindow"));
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_EQ(ph::Time::TimeScale(), 1);

    // The hint sends a pair into the result area, where it merges.
    ASSERT_TRUE(Tap("GameWindow/btnRemind"));
    EXPECT_EQ(PlayerData::RemindCount().Value(), 0);
    // Watch counts heap items and result cells together, so moving a pair into the result area
    // changes nothing; the total drops by two, and a time is logged, only when the pair merges.
    ASSERT_TRUE(Run([this] { return games.back().pairTimes.size() == 1; }, Seconds(5)))
        << "the hint's pair did not merge";

    ASSERT_TRUE(Tap("GameWindow/btnFreeze"));
    ASSERT_TRUE(ui->IsShowWindow(ShopWindow::Name));
    EXPECT_EQ(controller->State, GameState::Pausing);
    ASSERT_TRUE(Tap("ShopWindow/btnPurchaseFreeze"));
    EXPECT_EQ(PlayerData::CoinCount().Value(), 0);
    EXPECT_EQ(PlayerData::FreezeCount().Value(), 1);
    ASSERT_TRUE(Tap("ShopWindow/btnClose"));
    ASSERT_TRUE(Run([this] { return controller->State == GameState::Gaming; }, Seconds(2)));

    // The freeze holds the clock for 10 seconds.
    ASSERT_TRUE(Tap("GameWindow/btnFreeze"));
    EXPECT_EQ(PlayerData::FreezeCount().Value(), 0);
    const float frozenAt = Hud()->countDownTime;
    // A condition that is never true makes Run play out all its frames. Nine seconds stay inside
    // the freeze, so the clock must be exactly equal; two more pass its end, leaving about a
    // second of running time against the 0.5 s asked for.
    Run([] { return false; }, Seconds(9));
    EXPECT_EQ(Hud()->countDownTime, frozenAt);
    Run([] { return false; }, Seconds(2));
    EXPECT_LT(Hud()->countDownTime, frozenAt - 0.5f);

    ASSERT_TRUE(ClearLevel());
    const int stars = StarsShown();
    EXPECT_TRUE(ExpectedStars(games.back()).count(stars))
        << stars << " stars; the rules allow "
        << testing::PrintToString(ExpectedStars(games.back()));
    ASSERT_TRUE(NextToHome());
    // Both props were bought and used, so hints and freezes are back at 0 and only the coins
    // differ from the start: 200 - 100 - 100 = 0.
    Record bought = start;
    bought.coins = 0;
    EXPECT_EQ(Now(), AfterPass(bought, stars, false, Unclaimed));
}

}  // namespace
