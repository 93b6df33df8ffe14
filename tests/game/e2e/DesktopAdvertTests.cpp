// The rewarded videos of the outcome windows with the desktop host behind
// the bridge, as the game executable installs it: the success window's video
// triples the stars, a time-out is continued by a video, a video that fails
// to show or is skipped leaves everything as it was, and the analytics file
// holds the events of each run in order.
#include <string>
#include <vector>

#include "tests/game/e2e/PlayerFixture.h"

namespace {

using DesktopAdverts = PlayerFixture;

nlohmann::json Placement(const char* placement) {
    return nlohmann::json{{"placement", placement}};
}

TEST_F(DesktopAdverts, TheSuccessWindowsVideoTriplesTheStars) {
    const Record start{3, 4, 0, 0, 0, 1, 1};
    Launch("ready", start);
    LevelRunner* runner = AddRunner(1);
    runner->onSuccess = LevelRunner::SuccessChoice::Video;
    bool videoSeen = false;
    ASSERT_TRUE(Run(
        [&] {
            videoSeen = videoSeen || (ui->IsShowWindow("SuccessWindow") && desktop->AdShowing());
            return runner->Done();
        },
        Seconds(120)));
    ASSERT_EQ(runner->results.size(), 1u);
    ASSERT_TRUE(runner->results[0].passed);
    EXPECT_TRUE(videoSeen) << "the video covered the success window";
    const int stars = runner->results[0].stars;
    EXPECT_TRUE(ExpectedStars(games.back()).count(stars));
    EXPECT_EQ(Now(), AfterPass(start, stars, true, Claimed));

    // Level 3 starts with an interstitial; the pass and the video follow.
    const std::vector<nlohmann::json> events = Analytics();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "ad_inter");
    EXPECT_EQ(events[0]["parameters"], Placement("game_start"));
    EXPECT_EQ(events[1]["name"], "Level_03");
    EXPECT_TRUE(events[1]["parameters"].is_null());
    EXPECT_EQ(events[2]["name"], "ad_video");
    EXPECT_EQ(events[2]["parameters"], Placement("multi_star"));
}

TEST_F(DesktopAdverts, ATimeOutIsContinuedByAVideo) {
    const Record start{2, 0, 0, 0, 0, 1, 1};
    Launch("ready", start);
    ASSERT_TRUE(StartFromHome());
    ASSERT_TRUE(RunOutOfTime());
    ASSERT_TRUE(Tap("TimeOutWindow/btnWatchVideo"));
    ASSERT_TRUE(Run([this] { return desktop->AdShowing(); }, Seconds(1)));
    EXPECT_TRUE(ui->IsShowWindow("TimeOutWindow")) << "nothing changes before the reward";
    EXPECT_EQ(controller->State, GameState::Pausing);
    ASSERT_TRUE(Run([this] { return !desktop->AdShowing(); }, Seconds(3)));
    Run([] { return false; }, 2);
    EXPECT_FALSE(ui->IsShowWindow("TimeOutWindow"));
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_EQ(ph::Time::TimeScale(), 1);
    EXPECT_NEAR(Hud()->countDownTime, 60, 0.1f);
    EXPECT_TRUE(controller->hasRevived);
    EXPECT_EQ(Now(), start) << "the video costs nothing";

    ASSERT_TRUE(ClearLevel());
    const int stars = StarsShown();
    ASSERT_TRUE(NextToHome());
    EXPECT_EQ(Now(), AfterPass(start, stars, false, Unclaimed));
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(names, (std::vector<std::string>{"ad_video", "Level_02"}));
    EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"time_out"});
}

TEST_F(DesktopAdverts, AVideoThatFailsToShowOrIsSkippedChangesNothing) {
    for (const char* ads : {"failToShow", "skipped"}) {
        SCOPED_TRACE(ads);
        const bool skipped = std::string(ads) == "skipped";
        TearDown();
        SetUp();
        const Record start{2, 7, 40, 1, 1, 1, 1};
        Launch(ads, start);

        // The success window's video: the window stays, the stars are not tripled.
        ASSERT_TRUE(StartFromHome());
        ASSERT_TRUE(ClearLevel());
        const int stars = StarsShown();
        const Record passed = Now();
        ASSERT_TRUE(Tap("SuccessWindow/btnClaim"));
        bool covered = false;
        Run(
            [&] {
                covered = covered || desktop->AdShowing();
                return false;
            },
            Seconds(2));
        EXPECT_EQ(covered, skipped);
        EXPECT_TRUE(ui->IsShowWindow("SuccessWindow"));
        EXPECT_EQ(Now(), passed);
        ASSERT_TRUE(NextToHome());
        const Record home = AfterPass(start, stars, false, Unclaimed);
        EXPECT_EQ(Now(), home) << "next adds the stars once";

        // The time-out's video: the offer stays and the game stays stopped.
        ASSERT_TRUE(StartFromHome());
        ASSERT_TRUE(RunOutOfTime());
        ASSERT_TRUE(Tap("TimeOutWindow/btnWatchVideo"));
        Run([] { return false; }, Seconds(2));
        EXPECT_TRUE(ui->IsShowWindow("TimeOutWindow"));
        EXPECT_EQ(controller->State, GameState::Pausing);
        EXPECT_EQ(ph::Time::TimeScale(), 0);
        EXPECT_FALSE(controller->hasRevived);
        EXPECT_EQ(Now(), home);
        ASSERT_TRUE(Tap("TimeOutWindow/btnClose"));
        ASSERT_TRUE(Tap("FailedWindow/btnHome"));
        EXPECT_EQ(Now(), home);

        // A skipped video was displayed, so it is counted; one that failed was not.
        // Level 3 starts with an interstitial, which shows unless adverts fail.
        std::vector<std::string> expected{"Level_02"};
        if (skipped) expected = {"Level_02", "ad_video", "ad_inter", "ad_video"};
        std::vector<std::string> names = EventNames();
        names.erase(std::remove(names.begin(), names.end(), "levelfail_03"), names.end());
        EXPECT_EQ(names, expected);
        if (skipped) {
            EXPECT_EQ(VideoPlacements(), (std::vector<std::string>{"multi_star", "time_out"}));
        }
        EXPECT_EQ(EventNames("levelfail_"), std::vector<std::string>{"levelfail_03"});
    }
}

}  // namespace
