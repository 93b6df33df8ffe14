// The outcome and pause windows over a real level: the success window's
// stars with and without the video and the rating window after level 8, the
// failure count and its event, the two continue offers paid with coins or a
// video, and the pause window's switches.
#include <optional>
#include <tuple>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundController.h"
#include "game/host/PlatformController.h"
#include "game/screens/BoxOutWindow.h"
#include "game/screens/ChestInfo.h"
#include "game/screens/ChestOpenWindow.h"
#include "game/screens/FailedWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/RateUsWindow.h"
#include "game/screens/SuccessWindow.h"
#include "game/screens/TimeOutWindow.h"
#include "tests/game/screens/ScreenFlowFixture.h"

namespace {

using OutcomeWindows = ScreenFlow;

// CurLevel already points at the next level when the success window opens, so a value of 4 must
// read as level 3 in the title. The stars go two ways: the player's total grows by 7 or 21, from
// 10 to 17 or 31, while the home window is handed the plain 7 in both cases.
TEST_F(OutcomeWindows, SuccessAddsTheStarsOrThreeTimesThemForAVideoAndHomeGetsTheStars) {
    // addedStars is the growth of the stored total, 7 as earned or 7 x 3 = 21 after the video.
    struct Case {
        bool video;
        int addedStars;
    };
    for (const Case c : {Case{false, 7}, Case{true, 21}}) {
        SCOPED_TRACE(c.video ? "video" : "next");
        // Both cases run on the same player data, so the level and the stars are set again here;
        // otherwise the second case would start from 17 stars instead of 10.
        PlayerData::CurLevel().SetValue(4);
        PlayerData::CurStarCount().SetValue(10);
        SuccessWindow* success = Open<SuccessWindow>(WindowParameter(std::int32_t{7}));
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(success->txtLevel->Suffix(), " 3") << "the level just passed";
        EXPECT_EQ(success->txtStarCount->GetText(), "7");
        EXPECT_TRUE(success->gaStar->ActiveSelf());
        EXPECT_FALSE(success->gaStarAndCash->ActiveSelf()) << "plain mode shows no cash";
        if (c.video) {
            // Must be set before the press: the fixture starts with no video ready, and the claim
            // would then only show a tip.
            host.answer = true;
            Press(success->btnClaim);
            EXPECT_EQ(VideosAskedFor(), 1);
            EXPECT_EQ(AdController::watchVideoReason, "multi_star");
            EXPECT_TRUE(IsOpen(SuccessWindow::Name)) << "nothing happens before the reward";
            EXPECT_EQ(PlayerData::CurStarCount().Value(), 10);
            // Delivers the host's reward message and runs a frame; up to here the total is still
            // 10 and the window is still open.
            Rewarded();
        } else {
            Press(success->btnNext);
        }
        EXPECT_EQ(PlayerData::CurStarCount().Value(), 10 + c.addedStars);
        EXPECT_FALSE(IsOpen(SuccessWindow::Name));
        ASSERT_TRUE(IsOpen(MainWindow::Name));
        MainWindow* home = ui->GetWindow<MainWindow>();
        // Summed so that the check holds however the 7 stars are split over the entries.
        int carried = 0;
        for (std::int32_t s : home->starCounts) carried += s;
        EXPECT_EQ(carried, 7) << "the home window receives the level's 7 stars either way";
        EXPECT_FALSE(IsOpen(RateUsWindow::Name));
        Frames(200);
        // VideosAskedFor counts over the whole call list, so calls left from one case would be
        // added to the next.
        host.calls.clear();
        host.answer = false;
    }
}

// Relies on the fixture's SetUp leaving host.answer false.
TEST_F(OutcomeWindows, TheClaimWithoutAReadyVideoShowsTheTipAndChangesNothing) {
    PlayerData::CurLevel().SetValue(4);
    PlayerData::CurStarCount().SetValue(10);
    SuccessWindow* success = Open<SuccessWindow>(WindowParameter(std::int32_t{7}));
    Press(success->btnClaim);
    // The whole list is compared, so exactly one tip may be on screen. It is matched by its
    // localisation key, not by the translated words.
    EXPECT_EQ(TipKeys(), std::vector<std::string>{"没有视频广告的提示"});
    EXPECT_EQ(VideosAskedFor(), 0);
    EXPECT_TRUE(IsOpen(SuccessWindow::Name));
    EXPECT_EQ(PlayerData::CurStarCount().Value(), 10);
}

// CurLevel is one ahead of the level just passed: 9 means level 8 was passed and is the one value
// that opens the rating. 8 and 10 check the neighbours on both sides.
TEST_F(OutcomeWindows, TheRatingWindowOpensAfterTheHomeWindowOnlyOnceLevel8IsPassed) {
    for (const auto& [curLevel, rates] :
         {std::pair{9, true}, std::pair{8, false}, std::pair{10, false}}) {
        SCOPED_TRACE(curLevel);
        PlayerData::CurLevel().SetValue(curLevel);
        SuccessWindow* success = Open<SuccessWindow>(WindowParameter(std::int32_t{3}));
        Press(success->btnNext);
        EXPECT_TRUE(IsOpen(MainWindow::Name));
        EXPECT_EQ(IsOpen(RateUsWindow::Name), rates);
        if (rates) {
            // The position in showWindows stands for the order of opening. A window that is not in
            // the list gives end(): a missing home fails the comparison, but a missing rating
            // window would pass it, so the IsOpen check above is needed too.
            const auto& open = ui->showWindows;
            const auto home = std::find(open.begin(), open.end(), ui->GetWindow<MainWindow>());
            const auto rate = std::find(open.begin(), open.end(), ui->GetWindow<RateUsWindow>());
            EXPECT_LT(home - open.begin(), rate - open.begin()) << "the rating comes after home";
        }
        // The case that opens the rating runs first; if the window stayed open, the next case
        // would find it and fail.
        ui->HideWindow(RateUsWindow::Name);
        Frames(200);
    }
}

TEST_F(OutcomeWindows, TheFirstCashRewardShownPointsHomeAtTheCashButton) {
    UserInfoStandIn::N1 = 0;
    // The reward's This is matched against this level: 6 counts as this pass's reward, the 7 used
    // at the end does not.
    UserInfoStandIn::Level = 6;
    ScreenServices::Current().PassReward = [] {
        return PassRewardInfo{.This = 6, .Type = 2, .Amount = 35};
    };
    PlayerData::CurLevel().SetValue(6);
    SuccessWindow* success = Open<SuccessWindow>(WindowParameter(std::int32_t{4}));
    // The two layouts exclude each other: a cash reward shows gaStarAndCash with its own star
    // label, txtStarCount1, and hides gaStar.
    EXPECT_TRUE(success->gaStarAndCash->ActiveSelf());
    EXPECT_TRUE(success->cashEffect->ActiveSelf());
    EXPECT_FALSE(success->gaStar->ActiveSelf());
    EXPECT_EQ(success->txtStarCount1->GetText(), "4");
    EXPECT_EQ(success->txtCashCount->GetText(), "35");
    EXPECT_TRUE(PlayerData::IsGuidedCash().Value());
    EXPECT_TRUE(PlayerData::IsGuidingCash().Value());

    // A later one leaves the marks as they are.
    PlayerData::IsGuidingCash().SetValue(false);
    // Show is called on the window while it is still open, with the same reward in place.
    // IsGuidedCash is still true and only IsGuidingCash was cleared, so a show that started the
    // guidance again would turn it back on.
    success->Show(WindowParameter(std::int32_t{4}), nullptr, UIBaseWindow::ShowTrigger);
    EXPECT_FALSE(PlayerData::IsGuidingCash().Value());

    // A reward for another server level is not this pass's.
    ScreenServices::Current().PassReward = [] {
        // Only This differs from the first reward; type and amount are the same, so the return to
        // the plain layout can come from the level alone.
        return PassRewardInfo{.This = 7, .Type = 2, .Amount = 35};
    };
    success->Show(WindowParameter(std::int32_t{4}), nullptr, UIBaseWindow::ShowTrigger);
    EXPECT_TRUE(success->gaStar->ActiveSelf());
    EXPECT_FALSE(success->gaStarAndCash->ActiveSelf());
}

// Opening the failed window is itself what counts a failure, so no level is played here. Level 20
// is the last one counted; 21 leaves neither an event nor an entry.
TEST_F(OutcomeWindows, FailuresAreCountedAndReportedUpToLevel20) {
    struct Case {
        int level;
        // The full calls in order. The level is written with at least two digits, 3 as 03, and
        // failed_count is the running count after each failure.
        std::vector<std::string> events;  // after two failures
        int count;
    };
    const Case cases[] = {
        {3,
         {R"(logEvent("levelfail_03","{"failed_count":1}"))",
          R"(logEvent("levelfail_03","{"failed_count":2}"))"},
         2},
        {20,
         {R"(logEvent("levelfail_20","{"failed_count":1}"))",
          R"(logEvent("levelfail_20","{"failed_count":2}"))"},
         2},
        {21, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Events() reads everything the host has recorded, so each level starts from an empty
        // list.
        host.calls.clear();
        PlayerData::CurLevel().SetValue(c.level);
        for (int i = 0; i < 2; ++i) {
            FailedWindow* failed = Open<FailedWindow>();
            EXPECT_EQ(failed->txtLevel->Suffix(), " " + std::to_string(c.level));
            // Closes the window, so that the second pass is a new show and counts as a second
            // failure.
            Press(failed->btnHome);
            Frames(30);
        }
        // Compared as a whole: the home press must not log an event of its own either.
        EXPECT_EQ(Events(), c.events);
        std::int32_t count = 0;
        PlayerData::FailedCountDic().TryGetValue(c.level, count);
        EXPECT_EQ(count, c.count);
        // Tells a missing entry from a stored zero, which the count alone cannot do.
        EXPECT_EQ(PlayerData::FailedCountDic().ContainsKey(c.level), c.count > 0);
    }
}

// Fails the level through the controller, so the window opens by the game's own flow. The restart
// must leave CurLevel at 3 and swap the failed window for the game window.
TEST_F(OutcomeWindows, RestartPlaysTheSameLevelAgain) {
    StartLevel(3);
    controller->GameFailed();
    Frames(30);
    ASSERT_TRUE(IsOpen(FailedWindow::Name));
    Press(ui->GetWindow<FailedWindow>()->btnRestart);
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_EQ(PlayerData::CurLevel().Value(), 3);
    EXPECT_TRUE(IsOpen(GameWindow::Name));
    EXPECT_FALSE(IsOpen(FailedWindow::Name));
}

// The two continue offers: 100 coins continue, 99 show the tip; a video
// continues once rewarded; close loses the level.
TEST_F(OutcomeWindows, AContinueCostsAHundredCoinsOrAVideo) {
    enum class Pay { Coins100, Coins99, Video, Refuse };
    for (const bool boxOut : {false, true}) {
        for (const Pay pay : {Pay::Coins100, Pay::Coins99, Pay::Video, Pay::Refuse}) {
            // The payment is printed as its place in the enum, so "box-out 2" is the video after a
            // full box.
            SCOPED_TRACE(std::string(boxOut ? "box-out " : "time-out ") +
                         std::to_string(static_cast<int>(pay)));
            host.calls.clear();
            StartLevel(3);
            // The video and the refusal also start with 100 coins, so a video that wrongly took
            // the price would show up as 0.
            PlayerData::CoinCount().SetValue(pay == Pay::Coins99 ? 99 : 100);
            if (boxOut)
                controller->BoxOut();
            else
                controller->TimeOut();
            Frames(30);
            const char* name = boxOut ? BoxOutWindow::Name : TimeOutWindow::Name;
            ASSERT_TRUE(IsOpen(name));
            // The cast holds because both names belong to windows built on ContinueOfferWindow;
            // another name here would make it invalid.
            auto* offer = static_cast<ContinueOfferWindow*>(ui->GetWindow(name));
            ASSERT_EQ(controller->State, GameState::Pausing);
            switch (pay) {
                case Pay::Coins100:
                // Both coin cases press the same button, and only the balance decides: 100 pays
                // and leaves 0, 99 is refused.
                case Pay::Coins99:
                    Press(offer->btnCostCoin);
                    break;
                case Pay::Video:
                    host.answer = true;
                    Press(offer->btnWatchVideo);
                    EXPECT_EQ(AdController::watchVideoReason, boxOut ? "box_out" : "time_out");
                    EXPECT_EQ(controller->State, GameState::Pausing) << "not before the reward";
                    Rewarded();
                    // Put back so that the following runs start without a ready video, as the
                    // fixture does.
                    host.answer = false;
                    break;
                case Pay::Refuse:
                    Press(offer->btnClose);
                    break;
            }
            // A refused payment takes nothing and leaves the offer open over the paused game, so
            // the player can still choose the video or close it.
            if (pay == Pay::Coins99) {
                EXPECT_EQ(TipKeys(), std::vector<std::string>{"金钱不够的提示"});
                EXPECT_EQ(PlayerData::CoinCount().Value(), 99);
                EXPECT_TRUE(IsOpen(name));
                EXPECT_EQ(controller->State, GameState::Pausing);
            } else if (pay == Pay::Refuse) {
                EXPECT_FALSE(IsOpen(name));
                EXPECT_FALSE(IsOpen(GameWindow::Name));
                EXPECT_TRUE(IsOpen(FailedWindow::Name));
                // The pause must not outlive the lost level.
                EXPECT_EQ(ph::Time::TimeScale(), 1.0f);
            } else {
                // A coin payment leaves 100 - 100 = 0; a video leaves the 100 untouched.
                EXPECT_EQ(PlayerData::CoinCount().Value(), pay == Pay::Video ? 100 : 0);
                EXPECT_FALSE(IsOpen(name));
                EXPECT_EQ(controller->State, GameState::Gaming);
                EXPECT_TRUE(controller->hasRevived);
                // Only the time-out refills the clock, so the box-out run does not check it. The
                // tolerance covers the frame that runs after the press or the reward.
                if (!boxOut) {
                    EXPECT_NEAR(Hud()->countDownTime, 60.0f, 0.1f) << "60 s, then the clock runs";
                }
            }
            // The runs end in different states, still paused, lost or playing, so each one returns
            // home before the next level starts.
            GoHome();
            Frames(200);
        }
    }
}

TEST_F(OutcomeWindows, PauseSwitchesPersistAndLaterShowsKeepWhatTheToggleShows) {
    StartLevel(3);
    // Pressing the real button in the game window, instead of showing the pause window directly,
    // takes the controller through its pause as well.
    Press(FindButton("btnPause"));
    Frames(30);
    ASSERT_TRUE(IsOpen(PauseWindow::Name));
    PauseWindow* pause = ui->GetWindow<PauseWindow>();
    EXPECT_TRUE(pause->toggleMusic->IsOn()) << "set from the settings at the first show";
    EXPECT_TRUE(pause->toggleSound->IsOn());
    // Compared with the stored setting, not with true, so the test does not assume a default for
    // vibration.
    EXPECT_EQ(pause->toggleVibration->IsOn(), PlatformController::IsVibrator());

    // The settings are read right after the toggles change, with no frame between, so each toggle
    // must write its setting at once.
    pause->toggleMusic->SetIsOn(false);
    pause->toggleSound->SetIsOn(false);
    pause->toggleVibration->SetIsOn(false);
    EXPECT_FALSE(SoundController::Instance()->IsMusicOn());
    EXPECT_FALSE(SoundController::Instance()->IsSoundOn());
    EXPECT_FALSE(PlatformController::IsVibrator());

    Press(pause->btnContinue);
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_EQ(ph::Time::TimeScale(), 1.0f);
    Frames(30);

    // Changed elsewhere; the pause window is not re-read.
    SoundController::Instance()->SetIsMusicOn(true);
    Press(FindButton("btnPause"));
    Frames(30);
    // Setting and toggle now differ: music is on, but the toggle still shows the off it was left
    // at.
    EXPECT_FALSE(pause->toggleMusic->IsOn());

    Press(pause->btnHome);
    EXPECT_FALSE(IsOpen(GameWindow::Name));
    EXPECT_TRUE(IsOpen(MainWindow::Name));
    EXPECT_EQ(controller->State, GameState::Idle);
    // Leaving from the pause earns nothing, unlike the success window, which hands its stars to
    // home.
    EXPECT_TRUE(ui->GetWindow<MainWindow>()->starCounts.empty()) << "no star animation";
}

}  // namespace

namespace {

// Each popup pops in on real time (paused or not): the window grows from
// 80 % while its pieces follow one after another; at the end of the show the
// window and every piece are at full size, and the chest's lid has lifted.
TEST_F(OutcomeWindows, PopupsPopInPieceByPieceAndEndAtRest) {
    struct Case {
        const char* window;
        // Left empty for the windows that are shown without a parameter.
        std::optional<WindowParameter> parameter;
        const char* lastPiece;  // pops in after the window has started growing
    };
    const Case cases[] = {
        {SuccessWindow::Name, WindowParameter(std::int32_t{5}), "btnNext"},
        {FailedWindow::Name, std::nullopt, "btnHome"},
        {TimeOutWindow::Name, std::nullopt, "btnCostCoin"},
        {BoxOutWindow::Name, std::nullopt, "btnCostCoin"},
        {PauseWindow::Name, std::nullopt, "VibrationRow"},
        {ChestOpenWindow::Name, WindowParameter(ChestInfo(BoxType::Star, 1, 2, 30)), "btnClaim"},
    };
    // With the game clock stopped, an animation on scaled time would never move, and the wait for
    // the end of the show below would fail.
    ph::Time::SetTimeScale(0);  // the game is paused behind most of them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        if (c.parameter)
            ui->ShowWindow(c.window, *c.parameter);
        else
            ui->ShowWindow(c.window);
        // Late enough for the animation to have begun, early enough that the last piece is still
        // small.
        Frames(2);
        UIBaseWindow* window = ui->GetWindow(c.window);
        ASSERT_NE(window, nullptr);
        // Searched below this window only, since names such as btnCostCoin and btnClaim occur in
        // more than one window.
        ph::Node* piece = FindNode(c.lastPiece, window->CachedNode());
        ASSERT_NE(piece, nullptr);
        EXPECT_LT(window->CachedNode()->LocalScale().x, 1.0f) << "the window grows";
        // A node's local scale leaves out its parent's, so this measures the piece's own pop and
        // not the growth of the window around it.
        EXPECT_LT(piece->LocalScale().x, 0.8f) << "the piece has not popped yet";
        // Null for a window without a lid, which then skips the lid checks. The early height is
        // kept because the lift is measured against it: the lid must end more than 50 units
        // higher.
        ph::Node* lid = FindNode("imgCap", window->CachedNode());
        const float lidEarly =
            lid ? lid->GetComponent<ph::RectTransform>()->AnchoredPosition().y : 0;
        ASSERT_TRUE(RunUntil([&] { return window->DisplayState() == DisplayState::Show; }, 60));
        Frames(1);
        EXPECT_FLOAT_EQ(window->CachedNode()->LocalScale().x, 1);
        EXPECT_FLOAT_EQ(piece->LocalScale().x, 1);
        if (lid) {
            EXPECT_GT(lid->GetComponent<ph::RectTransform>()->AnchoredPosition().y, lidEarly + 50)
                << "the lid lifts off the box";
            EXPECT_FLOAT_EQ(lid->LocalEulerAngles().z, 0);
        }
        ui->HideWindow(c.window);
        // Waits until the window is fully hidden, still with the clock stopped, so the closing
        // must run on real time too and the next popup opens alone.
        ASSERT_TRUE(RunUntil([&] { return window->DisplayState() == DisplayState::Hide; }, 60));
    }
    // The time scale is global and would otherwise stay at 0 after this test.
    ph::Time::SetTimeScale(1);
}

}  // namespace
