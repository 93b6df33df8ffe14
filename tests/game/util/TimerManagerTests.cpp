// The timer service on a clock the tests move themselves, driven by real
// frames.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/util/TimerManager.h"
#include "tests/game/util/LogCapture.h"

namespace {

using Clock = std::chrono::system_clock;

// Kept outside the fixture because SetClock takes the address of a plain function, which has no
// access to fixture members.
Clock::time_point fakeNow;
Clock::time_point FakeClock() {
    return fakeNow;
}

// SetUp puts the clock at the default time point, so this is also the time since the test began.
double SecondsSinceStart(Clock::time_point t) {
    return std::chrono::duration<double>(t - Clock::time_point{}).count();
}

class TimerManagerTest : public ::testing::Test {
protected:
    // The clock is replaced before Instance() is called, so the service works on fake time from
    // its start. It is fetched after the reset, because a pointer from an earlier engine state
    // would be stale.
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        fakeNow = Clock::time_point{};
        TimerManager::SetClock(&FakeClock);
        timers = TimerManager::Instance();
    }
    // The clock is set on the class, not on one instance, so it has to be put back to the default
    // for code that runs later.
    void TearDown() override {
        TimerManager::SetClock(nullptr);
        ph::Engine::Reset();
    }
    // One frame after moving the clock on by `seconds`.
    void Frame(double seconds = 1.0 / 60) {
        // The cast cuts the step to whole clock ticks. Sixty steps of 1/60 s therefore end
        // slightly before 1 s, which matters where a timer would be due exactly then.
        fakeNow +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        ph::Engine::Frame();
    }
    TimerManager* timers = nullptr;
};

TEST_F(TimerManagerTest, RepeatsAreSpacedByTheDelayAndThenGone) {
    std::vector<double> firedAt;
    const auto task = timers->AddTimer(
        0.5f, [&] { firedAt.push_back(SecondsSinceStart(fakeNow)); }, 3);
    const int id = task->timerID;
    bool goneAfterThird = false;
    // Three seconds of frames, twice what three firings need, so an unwanted fourth would show up
    // in the count.
    for (int frame = 0; frame < 180; ++frame) {
        Frame();
        if (firedAt.size() == 3 && !goneAfterThird) goneAfterThird = !timers->HasTimerTask(id);
    }
    ASSERT_EQ(firedAt.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Due at 0.5, 1.0, 1.5; fired in the first frame at or after that.
        EXPECT_GE(firedAt[i], 0.5 * static_cast<double>(i + 1) - 1e-9);
        // The upper bound is one frame after the due time. As it is the same for all three,
        // lateness must not add up from one firing to the next.
        EXPECT_LT(firedAt[i], 0.5 * static_cast<double>(i + 1) + 1.0 / 60 + 1e-9);
    }
    EXPECT_TRUE(goneAfterThird);
    EXPECT_FALSE(timers->HasTimerTask(id));
}

TEST_F(TimerManagerTest, ATimerIsKnownFromTheNextUpdateOn) {
    // The empty callback is never reached: a delay of 10 s is far beyond the single frame this
    // test runs.
    const auto task = timers->AddTimer(10, {}, 0);
    EXPECT_FALSE(timers->HasTimerTask(task->timerID));
    Frame();
    EXPECT_TRUE(timers->HasTimerTask(task->timerID));
    timers->RemoveTimerTask(task->timerID);
    // Checked without another frame, so a removed timer has to be reported as gone right after the
    // call.
    EXPECT_FALSE(timers->HasTimerTask(task->timerID));
}

TEST_F(TimerManagerTest, RemovedInTheFrameItWasAddedStillFires) {
    int fired = 0;
    const auto task = timers->AddTimer(
        0, [&] { ++fired; }, 2);
    timers->RemoveTimerTask(task->timerID);  // not known yet: nothing to remove
    Frame();
    Frame();
    Frame();
    // The early removal had no effect, so both repeats are used up; the third frame adds nothing.
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerManagerTest, RemovalTakesEffectBeforeTheNextFiring) {
    int fired = 0;
    const auto task = timers->AddTimer(
        0, [&] { ++fired; }, 0);
    Frame();
    EXPECT_EQ(fired, 1);
    timers->RemoveTimerTask(task->timerID);
    Frame();
    Frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerManagerTest, FiringCounts) {
    struct Case {
        float delay;
        int repeat;
        int frames;
        int fired;
    };
    // In the 0.1 s row the sixty shortened steps stop just under 1 s, so the tenth firing is not
    // reached and nine remain.
    const Case cases[] = {
        {0, 0, 5, 5},                     // delay 0 fires every frame, without end
        {0, 1, 5, 1},     {0, -3, 4, 4},  // negative repeat: without end too
        {0.1f, 0, 60, 9},  // 1 s of frames: fires at 0.1 ... 0.9 (1.0 is after the last frame)
        {2, 1, 60, 0},     // not due yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + " x" + std::to_string(c.repeat));
        int fired = 0;
        const auto task = timers->AddTimer(
            c.delay, [&] { ++fired; }, c.repeat);
        for (int i = 0; i < c.frames; ++i) Frame();
        EXPECT_EQ(fired, c.fired);
        // Some of these timers have no end, and their callbacks refer to a counter that dies with
        // this loop pass. Each must be removed, with one more frame to drop it, before the next
        // case.
        timers->RemoveTimerTask(task->timerID);
        Frame();
    }
}

TEST_F(TimerManagerTest, AfterAStallOneFiringPerFrameOnTheOldSchedule) {
    std::vector<double> due;
    // Declared ahead of the call because the callback reads the task it belongs to. When the
    // callback runs, processTime has already moved on by the delay of 1 s, so subtracting 1 gives
    // the time this firing was due.
    std::shared_ptr<TimerTask> task;
    task = timers->AddTimer(
        1, [&] { due.push_back(SecondsSinceStart(task->processTime) - 1); }, 0);
    Frame(0);    // activate
    // At 3.5 s three firings are overdue, but a frame fires a timer once. The next two frames,
    // with the clock standing still, deliver the rest.
    Frame(3.5);  // long stall: due at 1, 2 and 3
    EXPECT_EQ(due, (std::vector<double>{1}));
    Frame(0);
    Frame(0);
    EXPECT_EQ(due, (std::vector<double>{1, 2, 3}));
    Frame(0);  // caught up: the next is due at 4
    EXPECT_EQ(due.size(), 3u);
}

TEST_F(TimerManagerTest, RunsWhileTheGameIsPaused) {
    // Stops game time; the timers must go by the clock and still fire at 0.25 s and 0.5 s.
    ph::Time::SetTimeScale(0);
    int fired = 0;
    timers->AddTimer(
        0.25f, [&] { ++fired; }, 2);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerManagerTest, ACallbackErrorEndsTheFramesFiringOnly) {
    LogCapture log;
    std::vector<std::string> order;
    bool failOnce = true;
    timers->AddTimer(
        1, [&] { order.push_back("a"); }, 1);
    const auto failing = timers->AddTimer(
        1,
        [&] {
            order.push_back("b");
            if (failOnce) {
                // Cleared before the throw, so the second attempt gets through.
                failOnce = false;
                throw std::runtime_error("no sound");
            }
        },
        1);
    timers->AddTimer(
        1, [&] { order.push_back("c"); }, 1);
    Frame(0);

    // The exception has to be caught inside the service. All three timers are due in this frame,
    // but the walk ends at the failing one, so "c" is not reached.
    EXPECT_NO_THROW(Frame(1));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, ph::LogSeverity::Error);
    EXPECT_EQ(log.Bodies()[0], "TimerManager: timer 1 failed: no sound");
    // Its schedule moved on, its count did not.
    EXPECT_EQ(failing->repeatCount, 1);
    // Due at 1 s plus the delay of 1 s. The schedule moves before the callback runs and the count
    // goes down after it, so a failed firing is tried again one delay later.
    EXPECT_EQ(SecondsSinceStart(failing->processTime), 2.0);

    // The clock stays at 1 s: "c" is overdue and fires, while the failed timer now waits for 2 s.
    Frame(0);  // the one not reached fires now
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    Frame(1);  // the failed one fires once more, as its count says
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "b"}));
    EXPECT_FALSE(timers->HasTimerTask(failing->timerID));
}

TEST_F(TimerManagerTest, CallbacksMayAddAndRemoveTimers) {
    std::vector<std::string> order;
    // Captured by reference and filled in after the first timer is added. That is in time, because
    // callbacks do not run before the first frame.
    std::shared_ptr<TimerTask> victim;
    timers->AddTimer(
        0,
        [&] {
            order.push_back("first");
            // A timer added during the walk waits for the next update, so "added" is missing after
            // the first frame and appears after the second.
            timers->AddTimer(
                0, [&] { order.push_back("added"); }, 1);
            timers->RemoveTimerTask(victim->timerID);
        },
        1);
    victim = timers->AddTimer(
        0, [&] { order.push_back("victim"); }, 0);
    Frame();
    // Marked, not taken out during the walk: it still fires this frame.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "victim"}));
    // By now the victim is gone and the added timer has its single firing; the third frame shows
    // that nothing else follows.
    Frame();
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "victim", "added"}));
}

TEST_F(TimerManagerTest, IdsOnlyGrow) {
    const int a = timers->AddTimer(1, {}, 1)->timerID;
    // Draws from the same counter as AddTimer, so an id taken by hand is skipped by the next
    // timer. Numbering starts at 0 for a fresh service.
    const int b = timers->MakeTimerID();
    const int c = timers->AddTimer(1, {}, 1)->timerID;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
}

TEST_F(TimerManagerTest, WallClockByDefault) {
    // Undoes the fake clock from SetUp. The due time is fixed when the timer is added, so it must
    // lie between two readings of the real clock, each plus 60 s.
    TimerManager::SetClock(nullptr);
    const auto before = Clock::now();
    const auto task = timers->AddTimer(60, {}, 1);
    EXPECT_GE(task->processTime, before + std::chrono::seconds(60));
    EXPECT_LE(task->processTime, Clock::now() + std::chrono::seconds(60));
}

}  // namespace
