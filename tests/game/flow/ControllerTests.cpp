// The game controller's transitions and state table, driven on the shipped
// scene with real frames.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "game/core/ItemManager.h"

namespace {

// Holds the step tables: a test lists actions with the state expected after each, and Play runs
// them on the fixture's one controller.
class ControllerFlow : public FlowFixture {
protected:
    // What the screen and the world look like after a step.
    struct Expect {
        GameState state;
        float timeScale;
        bool hasRevived;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // The text in `what` goes into the trace, so a failed check names its row. Lambdas that need
    // the windows capture the fixture.
    struct Step {
        const char* what;
        std::function<void(GameController&)> act;
        Expect expect;
    };

    // Rows run in order on the same controller, so each one starts from what the row before left
    // behind and cannot be moved alone. The two frames let the action's effects settle before the
    // checks. A window named in neither list is not checked.
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(*controller);
            Frames(2);
            EXPECT_EQ(controller->State, step.expect.state);
            EXPECT_EQ(ph::Time::TimeScale(), step.expect.timeScale);
            EXPECT_EQ(controller->hasRevived, step.expect.hasRevived);
            for (const std::string& name : step.expect.shown)
                EXPECT_TRUE(ui->IsShowWindow(name)) << name << " should be open";
            for (const std::string& name : step.expect.hidden)
                EXPECT_FALSE(ui->IsShowWindow(name)) << name << " should be closed";
        }
    }
};

TEST_F(ControllerFlow, InitGameLeavesTheGameIdleWithTheScenePartsFound) {
    EXPECT_EQ(controller->State, GameState::Idle);
    // These two are ASSERTs because the last check reads through itemManager, and a null one would
    // crash the run instead of failing the test.
    ASSERT_NE(controller->itemManager, nullptr);
    ASSERT_NE(controller->terrain, nullptr);
    EXPECT_NE(controller->itemManager->mainCamera, nullptr);
}

// The hasRevived flag decides what a time-out does. While it is false, TimeOut pauses with time
// scale 0 and opens the offer; after a continue has set it, TimeOut closes the HUD and opens the
// failure window, with the state still Gaming and the time scale 1.
TEST_F(ControllerFlow, TimeOutPathGrantsOneContinueThenFails) {
    const auto G = GameState::Gaming;
    const auto P = GameState::Pausing;
    const auto I = GameState::Idle;
    Play({
        {"start",
         [](GameController& c) { c.GameStart(); },
         {G, 1, false, {"GameWindow"}, {"MainWindow"}}},
        {"pause", [](GameController& c) { c.GamePause(); }, {P, 0, false, {"GameWindow"}, {}}},
        {"resume", [](GameController& c) { c.GameResume(); }, {G, 1, false, {"GameWindow"}, {}}},
        {"first time-out",
         [](GameController& c) { c.TimeOut(); },
         {P, 0, false, {"TimeOutWindow", "GameWindow"}, {"FailedWindow"}}},
        {"continue with time",
         [this](GameController& c) {
             // The step closes the offer itself before calling the controller, so this row does
             // not show that ContinueGameByAddTime would close it.
             ui->HideWindow("TimeOutWindow");
             c.ContinueGameByAddTime();
         },
         {G, 1, true, {"GameWindow"}, {"TimeOutWindow"}}},
        {"second time-out",
         [](GameController& c) { c.TimeOut(); },
         {G, 1, true, {"FailedWindow"}, {"GameWindow", "TimeOutWindow"}}},
        {"home",
         [this](GameController& c) {
             ui->HideWindow("FailedWindow");
             // Going idle clears hasRevived, which is why the next game's first time-out offers a
             // continue again.
             c.GameIdle(0);
         },
         {I, 1, false, {"MainWindow"}, {"GameWindow"}}},
        {"start again",
         [](GameController& c) { c.GameStart(); },
         {G, 1, false, {"GameWindow"}, {"MainWindow"}}},
        {"time-out offers a continue again",
         [](GameController& c) { c.TimeOut(); },
         {P, 0, false, {"TimeOutWindow"}, {}}},
        {"decline",
         [this](GameController& c) {
             ui->HideWindow("TimeOutWindow");
             ui->HideWindow(GameWindow::Name);
             // GameFailed sets the time scale back to 1 but leaves the state at Pausing, whereas
             // the failed second time-out stays in Gaming. The state alone therefore does not tell
             // that a game was lost.
             c.GameFailed();
         },
         {P, 1, false, {"FailedWindow"}, {"GameWindow"}}},
        {"restart",
         [this](GameController& c) {
             ui->HideWindow("FailedWindow");
             // The restart goes from Pausing straight to Gaming, with no idle step between.
             c.GameRestart();
         },
         {G, 1, false, {"GameWindow"}, {"FailedWindow"}}},
    });
}

// BoxOut and TimeOut share hasRevived: a continue spent on the jam leaves none for the clock, so
// the time-out that follows fails at once.
TEST_F(ControllerFlow, ContinueAfterAJamUsesTheGamesOneContinue) {
    const auto G = GameState::Gaming;
    const auto P = GameState::Pausing;
    Play({
        {"start", [](GameController& c) { c.GameStart(); }, {G, 1, false, {"GameWindow"}, {}}},
        {"jam", [](GameController& c) { c.BoxOut(); }, {P, 0, false, {"BoxOutWindow"}, {}}},
        {"clear the tray",
         [this](GameController& c) {
             ui->HideWindow("BoxOutWindow");
             c.ContinueGameByClearBox();
         },
         {G, 1, true, {"GameWindow"}, {"BoxOutWindow"}}},
        {"time-out goes straight to failure",
         [](GameController& c) { c.TimeOut(); },
         {G, 1, true, {"FailedWindow"}, {"TimeOutWindow", "GameWindow"}}},
    });
}

TEST_F(ControllerFlow, ContinueSetsTheClockToSixtySecondsWhateverItShowed) {
    // The values tell setting from adding: adding 60 to 12.5 would give 72.5, and to 300 would
    // give 360.
    for (float before : {0.0f, 12.5f, 300.0f}) {
        controller->GameStart();
        Frames(2);
        // Written after the start and its frames, so nothing they do to the clock can replace it.
        // No frame runs from here to the check, so the result can be compared exactly.
        Hud()->countDownTime = before;
        controller->TimeOut();
        controller->ContinueGameByAddTime();
        EXPECT_EQ(Hud()->countDownTime, 60.0f) << before;
        // Each round must go idle, since the continue has set hasRevived and the next TimeOut
        // would otherwise fail instead of offering.
        GoHome();
    }
}

TEST_F(ControllerFlow, PauseWindowHomeRestoresTimeAndIdle) {
    controller->GameStart();
    Frames(2);
    // The pause puts the time scale at 0, so the 1 checked below must come from going home.
    controller->GamePause();
    GoHome();
    EXPECT_EQ(controller->State, GameState::Idle);
    EXPECT_EQ(ph::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controller->isGameWindowCover);
}

TEST_F(ControllerFlow, PassLevelRaisesTheLevelUnlocksPropsAndReports) {
    struct Case {
        int level;
        const char* event;  // "" when none is sent
        bool remind, freeze;
        int n1;
        bool reported;
    };
    // Level 20 still sends an event and 21 does not. Levels 4 and 9 each unlock one prop. The pass
    // is reported in the rows where n1 is 0 and not where it is 1.
    const Case cases[] = {
        {1, "Level_01", false, false, 1, false},  {4, "Level_04", true, false, 1, false},
        {7, "Level_07", false, false, 0, true},   {9, "Level_09", false, true, 0, true},
        {20, "Level_20", false, false, 1, false}, {21, "", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<std::string> events;
        std::vector<int> missions;
        // Both hooks write to this round's vectors by reference, so every round installs its own
        // before it starts the level.
        FlowServices::Current().TraceEvent = [&](const std::string& name, const std::string& json) {
            EXPECT_EQ(json, "");
            events.push_back(name);
        };
        FlowServices::Current().PassMission = [&](int mission, const std::function<void()>&,
                                                  const std::function<void()>&) {
            missions.push_back(mission);
        };
        UserInfoStandIn::N1 = c.n1;
        // Kept apart from CurLevel to show which number is reported: passing level 7 must send 47,
        // not 7.
        UserInfoStandIn::Level = 40 + c.level;
        // The store lasts through all the rounds, so without this reset the unlock from level 4
        // would still be set in the row for level 7.
        PlayerData::IsUnlockRemind().SetValue(false);
        PlayerData::IsUnlockFreeze().SetValue(false);
        PlayerData::CurLevel().SetValue(c.level);
        controller->GameStart();
        Frames(2);
        // A count other than zero, so that the 0 checked below proves PassLevel cleared it.
        controller->starCount = 9;
        controller->PassLevel();
        EXPECT_EQ(PlayerData::CurLevel().Value(), c.level + 1);
        EXPECT_EQ(controller->starCount, 0);
        // A pass closes the HUD but does not change the state; going idle is a separate call.
        EXPECT_EQ(controller->State, GameState::Gaming);
        EXPECT_FALSE(ui->IsShowWindow(GameWindow::Name));
        // Builds a list of no or one element: an empty event starts with the terminating zero and
        // gives length 0, while level 4 gives the single entry "Level_04".
        EXPECT_EQ(events, std::vector<std::string>(*c.event ? 1 : 0, c.event));
        EXPECT_EQ(PlayerData::IsUnlockRemind().Value(), c.remind);
        EXPECT_EQ(PlayerData::IsUnlockFreeze().Value(), c.freeze);
        EXPECT_EQ(missions, std::vector<int>(c.reported ? 1 : 0, 40 + c.level));
        ui->HideWindow("SuccessWindow");
        GoHome();
    }
}

TEST_F(ControllerFlow, AFailedPassReportIsSentAgain) {
    // With N1 at 1, as the fixture sets it, no report would be sent at all.
    UserInfoStandIn::N1 = 0;
    int attempts = 0;
    FlowServices::Current().PassMission = [&](int, const std::function<void()>& success,
                                              const std::function<void()>& error) {
        ++attempts;
        if (attempts < 3) {
            // Two failures and then a success must make three attempts. No frame runs after
            // PassLevel, so the repeats happen inside that call and not on a later frame.
            error();
        } else if (success) {
            success();
        }
    };
    controller->GameStart();
    Frames(2);
    controller->PassLevel();
    EXPECT_EQ(attempts, 3);
}

// The clock really runs out on level 2 (30 s): the continue gives 60 s more,
// and the second time-out ends in the failure path.
TEST_F(ControllerFlow, TimeOutContinueAndSecondTimeOutInRealPlay) {
    std::vector<GameOutcome> outcomes;
    // Added before the level starts, or the Started outcome would be missed.
    controller->AddOutcomeListener(
        [&](GameOutcome o, std::int32_t, std::int32_t) { outcomes.push_back(o); });
    StartLevel(2);
    ASSERT_TRUE(RunUntil([this] { return controller->State == GameState::Pausing; }, Seconds(35)));
    EXPECT_EQ(Hud()->countDownTime, 0.0f);
    EXPECT_TRUE(ui->IsShowWindow("TimeOutWindow"));
    ui->HideWindow("TimeOutWindow");
    controller->ContinueGameByAddTime();
    // Half of the new 60 s is played, so about 30 s must be left; the tolerance of 0.1 s is six
    // frames.
    Frames(Seconds(30));
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_NEAR(Hud()->countDownTime, 30.0f, 0.1f);
    // The wait is on the HUD closing because the state stays Gaming through the second time-out
    // and would give no signal.
    ASSERT_TRUE(RunUntil([this] { return !ui->IsShowWindow(GameWindow::Name); }, Seconds(31)));
    EXPECT_TRUE(ui->IsShowWindow("FailedWindow"));
    EXPECT_EQ(controller->State, GameState::Gaming);
    // The second time-out adds Failed and no second TimeOutOffer.
    EXPECT_EQ(outcomes, (std::vector<GameOutcome>{GameOutcome::Started, GameOutcome::TimeOutOffer,
                                                  GameOutcome::Continued, GameOutcome::Failed}));
}

}  // namespace
