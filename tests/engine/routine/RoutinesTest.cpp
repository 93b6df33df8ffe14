#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/routine/routine.h"

namespace ph {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Counts how many times a routine frame that holds it is destroyed, so a test
// can see a frame freed exactly once (and ASan sees it freed at all).
class Sentinel {
public:
    explicit Sentinel(int* destroyed) : destroyed_(destroyed) {}
    Sentinel(Sentinel&& other) noexcept : destroyed_(std::exchange(other.destroyed_, nullptr)) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    Sentinel& operator=(Sentinel&&) = delete;
    ~Sentinel() {
        if (destroyed_) ++*destroyed_;
    }

private:
    int* destroyed_;
};

// A component that writes what happens to it, and when, into a shared list.
class Probe : public Component {
public:
    std::vector<std::string>* events = nullptr;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onLateUpdate;

    void Note(const std::string& what) {
        events->push_back("f" + std::to_string(Time::FrameCount()) + " " + what);
    }

protected:
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
};

class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Log::SetSink([this](LogSeverity severity, std::string_view line) {
            if (severity == LogSeverity::Error) errors.emplace_back(line);
        });
        node = Engine::GetScene().CreateNode("Bag");
        probe = node->AddComponent<Probe>();
        probe->events = &events;
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetSink({});
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Frame();
    }
    // Frames run until `handle` ends, up to `limit`; -1 if it outlives them.
    static int FramesUntilDone(RoutineHandle handle, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Engine::Frame();
            if (!handle.IsRunning()) return frame;
        }
        return -1;
    }

    std::vector<std::string> events;
    std::vector<std::string> errors;
    Node* node = nullptr;
    Probe* probe = nullptr;
};

// --- where in the frame a routine resumes --------------------------------------

Routine NextThenEndOfFrame(Probe& p) {
    p.Note("begins");
    co_await NextFrame();
    p.Note("next frame");
    co_await EndOfFrame();
    p.Note("end of frame");
    co_await EndOfFrame();  // asked during the EndOfFrame step: the next frame's
    p.Note("end of frame again");
    co_await NextFrame();
    p.Note("next frame again");
}

TEST_F(RoutinesTest, ResumesAfterUpdateAndAfterLateUpdateInFrameOrder) {
    probe->onUpdate = [](Probe& p) {
        if (Time::FrameCount() == 1) Routines::Start(p, NextThenEndOfFrame(p));
    };
    Frames(4);
    EXPECT_THAT(events,
                ElementsAre("f1 Update", "f1 begins", "f1 LateUpdate",  //
                            "f2 Update", "f2 next frame", "f2 LateUpdate", "f2 end of frame",
                            "f3 Update", "f3 LateUpdate", "f3 end of frame again",  //
                            "f4 Update", "f4 next frame again", "f4 LateUpdate"));
}

Routine WaitFramesNoting(Probe& p, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    p.Note(name);
}

Routine EndOfFrameThenNext(Probe& p, std::string name) {
    co_await EndOfFrame();
    co_await NextFrame();
    p.Note(name);
}

TEST_F(RoutinesTest, ResumesInTheOrderTheWaitsBeganNotTheOrderOfStart) {
    // "early" is started first but begins its last wait at f1's end of frame;
    // "late" begins its last wait during f1's Routines step, before that.
    Routines::Start(*probe, EndOfFrameThenNext(*probe, "early"));
    Routines::Start(*probe, WaitFramesNoting(*probe, "late", 2));
    Frames(2);
    EXPECT_THAT(events, ElementsAre("f1 Update", "f1 LateUpdate", "f2 Update", "f2 late",
                                    "f2 early", "f2 LateUpdate"));
}

Routine Noting(Probe& p, int* count) {
    ++*count;
    p.Note("ran");
    co_return;
}

TEST_F(RoutinesTest, ABodyThatNeverWaitsEndsInsideStart) {
    int runs = 0;
    const RoutineHandle handle = Routines::Start(*probe, Noting(*probe, &runs));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

// --- timed waits ---------------------------------------------------------------

Routine WaitScaled(float seconds) {
    co_await WaitSeconds(seconds);
}
Routine WaitReal(float seconds) {
    co_await WaitRealSeconds(seconds);
}

TEST_F(RoutinesTest, WaitSecondsEndsOnTheFrameItsTimeIsReached) {
    struct Case {
        float seconds;
        double step;
        float timeScale;
        int frames;
    };
    const Case cases[] = {
        {0.5f, 1.0 / 60, 1, 30},    {1.0f, 1.0 / 60, 1, 60},
        {0.1f, 1.0 / 50, 1, 5},  // 1/50 sums short of 0.1
        {0.5f, 1.0 / 60, 0.5f, 60}, {0.0f, 1.0 / 60, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.seconds << " s at steps of " << c.step << ", scale " << c.timeScale);
        Engine::Reset();
        Engine::SetFixedFrameStep(c.step);
        Time::SetTimeScale(c.timeScale);
        Probe* owner = Engine::GetScene().CreateNode("Owner")->AddComponent<Probe>();
        owner->events = &events;
        EXPECT_EQ(FramesUntilDone(Routines::Start(*owner, WaitScaled(c.seconds))), c.frames);
    }
}

TEST_F(RoutinesTest, WaitSecondsStandsStillWhilePausedAndRealSecondsRunOn) {
    const RoutineHandle scaled = Routines::Start(*probe, WaitScaled(0.5f));
    Frames(10);
    Time::SetTimeScale(0);
    const RoutineHandle real = Routines::Start(*probe, WaitReal(0.5f));
    EXPECT_EQ(FramesUntilDone(real), 30);
    Frames(100);
    EXPECT_TRUE(scaled.IsRunning());

    Time::SetTimeScale(1);
    Frames(19);
    EXPECT_TRUE(scaled.IsRunning());
    Frames(1);
    EXPECT_FALSE(scaled.IsRunning());
}

// --- WaitUntil -----------------------------------------------------------------

Routine UntilThenNote(Probe& p, std::function<bool()> condition) {
    co_await WaitUntil(std::move(condition));
    p.Note("condition met");
}

TEST_F(RoutinesTest, WaitUntilResumesInTheStepAfterTheUpdateThatMadeItTrue) {
    bool ready = false;
    int checks = 0;
    probe->onUpdate = [&](Probe&) { ready = Time::FrameCount() == 3; };
    const RoutineHandle handle = Routines::Start(*probe, UntilThenNote(*probe, [&] {
        ++checks;
        return ready;
    }));
    Frames(4);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(checks, 3);  // once per Routines step, not at the co_await
    EXPECT_THAT(events,
                ElementsAre("f1 Update", "f1 LateUpdate", "f2 Update", "f2 LateUpdate", "f3 Update",
                            "f3 condition met", "f3 LateUpdate", "f4 Update", "f4 LateUpdate"));
}

TEST_F(RoutinesTest, AConditionThatThrowsOrStopsItsOwnRoutineEndsItCleanly) {
    int destroyedA = 0, destroyedB = 0;
    RoutineHandle selfStopping;
    auto guarded = [](Sentinel s, std::function<bool()> condition) -> Routine {
        Sentinel held = std::move(s);
        co_await WaitUntil(std::move(condition));
    };
    const RoutineHandle throwing = Routines::Start(
        *probe,
        guarded(Sentinel(&destroyedA), []() -> bool { throw std::runtime_error("no bag"); }));
    selfStopping = Routines::Start(*probe, guarded(Sentinel(&destroyedB), [&] {
        selfStopping.Stop();
        return true;
    }));
    Frames(2);
    EXPECT_FALSE(throwing.IsRunning());
    EXPECT_FALSE(selfStopping.IsRunning());
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(destroyedB, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("no bag"));
    EXPECT_THAT(errors[0], HasSubstr("'Bag'"));
}

// --- nested routines -----------------------------------------------------------

Routine Child(Probe& p, Sentinel s, int frames) {
    Sentinel held = std::move(s);
    p.Note("child begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    p.Note("child ends");
}

Routine Parent(Probe& p, int* childDestroyed) {
    p.Note("parent begins");
    co_await Child(p, Sentinel(childDestroyed), 2);
    p.Note("parent resumes");
    co_await NextFrame();
    p.Note("parent ends");
}

TEST_F(RoutinesTest, AParentResumesInTheSameStepItsChildEnds) {
    int childDestroyed = 0;
    const RoutineHandle handle = Routines::Start(*probe, Parent(*probe, &childDestroyed));
    Frames(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(childDestroyed, 1);
    EXPECT_THAT(events,
                ElementsAre("f0 parent begins", "f0 child begins",  //
                            "f1 Update", "f1 LateUpdate",           //
                            "f2 Update", "f2 child ends", "f2 parent resumes", "f2 LateUpdate",
                            "f3 Update", "f3 parent ends", "f3 LateUpdate"));
}

Routine Quick(Probe& p) {
    p.Note("quick child");
    co_return;
}

Routine ParentOfQuick(Probe& p) {
    co_await Quick(p);
    p.Note("parent goes on");
    co_await Quick(p);
}

TEST_F(RoutinesTest, AChildThatNeverWaitsHandsBackAtOnce) {
    const RoutineHandle handle = Routines::Start(*probe, ParentOfQuick(*probe));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(events, ElementsAre("f0 quick child", "f0 parent goes on", "f0 quick child"));
}

TEST_F(RoutinesTest, StoppingAParentDestroysItsWaitingChild) {
    int childDestroyed = 0;
    const RoutineHandle handle = Routines::Start(*probe, Parent(*probe, &childDestroyed));
    Frames(1);
    handle.Stop();
    EXPECT_EQ(childDestroyed, 1);
    Frames(3);
    EXPECT_THAT(events, ::testing::Not(::testing::Contains(HasSubstr("ends"))));
}

Routine Thrower(std::string what) {
    co_await NextFrame();
    throw std::runtime_error(what);
}

Routine Catcher(Probe& p) {
    try {
        co_await Thrower("lid stuck");
    } catch (const std::exception& e) {
        p.Note(std::string("caught ") + e.what());
    }
}

TEST_F(RoutinesTest, AChildsExceptionReachesTheParentAndAnUncaughtOneIsLogged) {
    Routines::Start(*probe, Catcher(*probe));
    const RoutineHandle uncaught = Routines::Start(*probe, Thrower("bag torn"));
    Frames(3);  // the frame loop goes on after the throw
    EXPECT_THAT(events, ::testing::Contains("f1 caught lid stuck"));
    EXPECT_FALSE(uncaught.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("bag torn"));
}

// --- ending a routine from outside and inside ----------------------------------

enum class Ending { None, StopSelf, DestroyOwnNode, DisableOwner, StopAllOfOwner };

Routine Ticker(Probe& p, Sentinel s, int* ticks, Ending inside, RoutineHandle* self) {
    Sentinel held = std::move(s);
    for (;;) {
        ++*ticks;
        if (*ticks == 3) {
            switch (inside) {
                case Ending::None:
                    break;
                case Ending::StopSelf:
                    self->Stop();
                    break;
                case Ending::DestroyOwnNode:
                    Engine::GetScene().Destroy(p.GetNode());
                    break;
                case Ending::DisableOwner:
                    p.SetEnabled(false);
                    break;
                case Ending::StopAllOfOwner:
                    Routines::StopAll(p);
                    break;
            }
        }
        co_await NextFrame();
    }
}

TEST_F(RoutinesTest, EveryWayOfEndingFreesTheFrameOnceAndStopsTheTicks) {
    struct Case {
        const char* name;
        Ending inside;
        std::function<void(Probe&, RoutineHandle)> outside;  // run after two frames
        int ticks;                                           // ticks seen in all
    };
    const Case cases[] = {
        {"stop by handle", Ending::None, [](Probe&, RoutineHandle h) { Routines::Stop(h); }, 3},
        {"stop all of the owner", Ending::None,
         [](Probe& p, RoutineHandle) { Routines::StopAll(p); }, 3},
        {"disable the owner", Ending::None, [](Probe& p, RoutineHandle) { p.SetEnabled(false); },
         3},
        {"switch the node off", Ending::None,
         [](Probe& p, RoutineHandle) { p.GetNode()->SetActive(false); }, 3},
        {"destroy the node", Ending::None,
         [](Probe& p, RoutineHandle) { Engine::GetScene().Destroy(p.GetNode()); },
         4},  // at the frame's end
        {"destroy the node at once", Ending::None,
         [](Probe& p, RoutineHandle) { Engine::GetScene().DestroyImmediate(p.GetNode()); }, 3},
        {"stop itself", Ending::StopSelf, nullptr, 3},
        {"destroy its own node", Ending::DestroyOwnNode, nullptr, 3},
        {"disable its owner", Ending::DisableOwner, nullptr, 3},
        {"stop all of its owner", Ending::StopAllOfOwner, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Probe* owner = Engine::GetScene().CreateNode("Owner")->AddComponent<Probe>();
        owner->events = &events;
        int ticks = 0, destroyed = 0;
        RoutineHandle handle;
        handle = Routines::Start(*owner,
                                 Ticker(*owner, Sentinel(&destroyed), &ticks, c.inside, &handle));
        Frames(2);
        if (c.outside) c.outside(*owner, handle);
        Frames(5);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(Routines::RunningCount(), 0u);
    }
}

TEST_F(RoutinesTest, ReenablingTheOwnerDoesNotBringAStoppedRoutineBack) {
    int ticks = 0, destroyed = 0;
    RoutineHandle handle;
    handle = Routines::Start(*probe,
                             Ticker(*probe, Sentinel(&destroyed), &ticks, Ending::None, &handle));
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutinesTest, StartOnAnOwnerThatIsNotLiveIsRefusedAndFreesTheFrame) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> makeNotLive;
    };
    const Case cases[] = {
        {"disabled", [](Probe& p) { p.SetEnabled(false); }},
        {"node switched off", [](Probe& p) { p.GetNode()->SetActive(false); }},
        {"parent switched off",
         [](Probe& p) {
             Node* parent = Engine::GetScene().CreateNode("Shelf");
             p.GetNode()->SetParent(parent);
             parent->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* owner = Engine::GetScene().CreateNode("Owner")->AddComponent<Probe>();
        owner->events = &events;
        c.makeNotLive(*owner);
        int ticks = 0, destroyed = 0;
        errors.clear();
        const RoutineHandle handle = Routines::Start(
            *owner, Ticker(*owner, Sentinel(&destroyed), &ticks, Ending::None, nullptr));
        EXPECT_TRUE(handle.IsEmpty());
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(destroyed, 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("'Owner'"));
    }
}

// --- routines that start routines, and resets ------------------------------------

Routine Spawner(Probe& p, int* ticks) {
    p.Note("spawner begins");
    Routines::Start(p, WaitFramesNoting(p, "spawned waited a frame", 1));
    p.Note("spawner goes on");
    int destroyed = 0;
    RoutineHandle inner;
    inner = Routines::Start(p, Ticker(p, Sentinel(&destroyed), ticks, Ending::None, &inner));
    co_await NextFrame();
    inner.Stop();  // stopping another routine from inside a routine
    p.Note(destroyed == 1 ? "inner freed" : "inner leaked");
}

TEST_F(RoutinesTest, ARoutineStartsAndStopsOthersFromItsBody) {
    int ticks = 0;
    Routines::Start(*probe, Spawner(*probe, &ticks));
    Frames(3);
    EXPECT_THAT(events, ElementsAre("f0 spawner begins", "f0 spawner goes on", "f1 Update",
                                    "f1 spawned waited a frame", "f1 inner freed", "f1 LateUpdate",
                                    "f2 Update", "f2 LateUpdate", "f3 Update", "f3 LateUpdate"));
    EXPECT_EQ(ticks, 2);  // the ticker resumed once before the spawner stopped it
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutinesTest, ResetFreesWaitingFramesAndOldHandlesStayDead) {
    int ticks = 0, destroyed = 0;
    RoutineHandle old;
    old = Routines::Start(*probe, Ticker(*probe, Sentinel(&destroyed), &ticks, Ending::None, &old));
    Routines::Start(*probe, EndOfFrameThenNext(*probe, "never"));
    Engine::Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Routines::RunningCount(), 0u);

    Probe* owner = Engine::GetScene().CreateNode("Owner")->AddComponent<Probe>();
    owner->events = &events;
    int ticks2 = 0, destroyed2 = 0;
    RoutineHandle fresh;
    fresh = Routines::Start(*owner,
                            Ticker(*owner, Sentinel(&destroyed2), &ticks2, Ending::None, &fresh));
    EXPECT_TRUE(fresh.IsRunning());
    EXPECT_FALSE(old.IsRunning());  // the same slot, but not the same routine
    old.Stop();
    EXPECT_TRUE(fresh.IsRunning());
    // Ends it while the counters it points at are alive.
    fresh.Stop();
    EXPECT_EQ(destroyed2, 1);
}

}  // namespace
}  // namespace ph
