// The client-side strength refill and its display, on real frames.
#include <gtest/gtest.h>

#include "game/net/StrengthController.h"
#include "game/net/StrengthDisplay.h"
#include "tests/game/net/NetFixture.h"

namespace {

// Checks the refill that runs on the client between server answers. Set writes the refill state
// straight into UserInfo, CheckAddStrength starts the countdown or adds a point that is due, and
// the frames then do the rest. The display functions only turn the same UserInfo values into text.
// With the fixed step of 1/60 s, a stretch of game time is an exact number of frames, so the tests
// can stop just before and just after a point falls due.
class StrengthTest : public NetFixture {
protected:
    void Set(int strength, int max, double left, std::int64_t period) {
        UserInfo::Strength = strength;
        UserInfo::MaxStrength = max;
        UserInfo::LeftRecoverStrengthMilliseconds = left;
        UserInfo::RecoverStrengthMilliseconds = period;
    }
    // Frames of 1/60 s for `seconds`.
    static void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(StrengthTest, StrengthThreeOfFiveRefillsOnePointPerPeriodUpToTheMaximum) {
    Set(3, 5, 1000, 60000);
    StrengthController::Instance()->CheckAddStrength();
    RunSeconds(0.9);
    EXPECT_EQ(UserInfo::Strength, 3);
    // The first point is due after 1.0 s. At 1.1 s it has been added and the new period of 60 s
    // has about 59.9 s left.
    RunSeconds(0.2);
    EXPECT_EQ(UserInfo::Strength, 4);
    EXPECT_EQ(StrengthDisplay::StrengthTimeText().substr(0, 3), "00:");
    EXPECT_GE(UserInfo::LeftRecoverStrengthMilliseconds, 59000);
    // This makes 60.1 s in all, and the second point is due at 61.0 s. The next 1.2 s pass that
    // mark.
    RunSeconds(59);
    EXPECT_EQ(UserInfo::Strength, 4);
    RunSeconds(1.2);
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_EQ(StrengthDisplay::StrengthTimeText(), "MAX");
    EXPECT_EQ(StrengthDisplay::StrengthCountText(), "5");
    EXPECT_FALSE(StrengthController::Instance()->addStrengthCo.has_value());
    // Two more whole periods add nothing at the maximum.
    RunSeconds(120);
    EXPECT_EQ(UserInfo::Strength, 5);
}

TEST_F(StrengthTest, AnEndedCountdownAddsAPointWithinTheCallAndStartsAFullPeriod) {
    Set(2, 5, -10, 60000);
    StrengthController::Instance()->CheckAddStrength();
    EXPECT_EQ(UserInfo::Strength, 3);
    // The new period starts at the full 60000; the 10 ms overrun is not taken off.
    EXPECT_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 60000);
    EXPECT_TRUE(StrengthController::Instance()->addStrengthCo.has_value());
}

TEST_F(StrengthTest, AtTheMaximumTheCheckLeavesARunningCountdownAlone) {
    Set(3, 5, 30000, 60000);
    StrengthController* controller = StrengthController::Instance();
    controller->CheckAddStrength();
    const auto running = controller->addStrengthCo;
    ASSERT_TRUE(running.has_value());
    // Raises the strength behind the controller's back while its countdown is running.
    UserInfo::Strength = 5;
    controller->CheckAddStrength();
    ASSERT_TRUE(controller->addStrengthCo.has_value());
    // The same handle shows that the countdown was neither stopped nor restarted.
    EXPECT_EQ(*controller->addStrengthCo, *running);
    RunSeconds(1);
    EXPECT_LT(UserInfo::LeftRecoverStrengthMilliseconds, 30000);
}

TEST_F(StrengthTest, TheCountdownIsShownAsMinutesAndSecondsWithHoursDropped) {
    Set(1, 5, 61000, 0);
    EXPECT_EQ(StrengthDisplay::StrengthTimeText(), "01:01");
    // 3725 s is shown as 02:05, without the hour.
    UserInfo::LeftRecoverStrengthMilliseconds = 3'725'000;  // 1 h 2 min 5 s
    EXPECT_EQ(StrengthDisplay::StrengthTimeText(), "02:05");
}

TEST_F(StrengthTest, TheServerDateAdvancesWithRealTimeOnceSignedIn) {
    UserInfo::CurTime = DateTime{2026, 1, 1, 0, 0, 0, 0};
    StrengthController* controller = StrengthController::Instance();
    RunSeconds(1);
    EXPECT_EQ(UserInfo::CurTime, (DateTime{2026, 1, 1, 0, 0, 0, 0}));
    controller->updateCurTime = true;
    // With the time scale at zero, scaled time stands still, yet the date must still gain two
    // seconds.
    ph::Time::SetTimeScale(0);
    RunSeconds(2);
    ph::Time::SetTimeScale(1);
    EXPECT_NEAR(static_cast<double>(UserInfo::CurTime.MillisecondsSince1970() -
                                    DateTime{2026, 1, 1, 0, 0, 0, 0}.MillisecondsSince1970()),
                2000, 20);
}

}  // namespace
