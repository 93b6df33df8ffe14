/*
 * Runs tweens through real engine frames and checks what they wrote, which callbacks fired and
 * which handles are still active. A test creates its tweens, advances a counted number of frames
 * with Frames() and compares the result with a value worked out from frames times step: at 60
 * frames a second, 30 frames are half a second. The fixture resets the engine before each test, so
 * the event texts can expect literal frame numbers. Nodes belong to the scene, so a test that
 * resets the engine itself must set the step and create its nodes again before going on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace ph {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives the tests two things to animate: a node, for tweens that have a target, and a plain float,
// for tweens that know only a getter and a setter.
class TweensTest : public test::TweenFixture {
protected:
    // The base must run first: it resets the engine, and a node created before that would belong
    // to the old scene.
    void SetUp() override {
        TweenFixture::SetUp();
        bag = Engine::GetScene().CreateNode("Bag");
    }

    // A float tween from 0 to 10 whose value the test can read.
    Tween Value(float duration) {
        // The lambdas capture the fixture, so the tween must not advance after the fixture is
        // gone; TearDown resets the engine before that. The ease is linear so that tests can
        // expect 10 * elapsed / duration, for instance 5 after 15 frames of a 0.5 s tween. The
        // tween runs on even when the returned handle is dropped.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 10, duration)
            .SetEase(Ease::Linear);
    }

    Node* bag = nullptr;
    // Read by the getter as the start value and written by the setter, so a test that runs several
    // tweens in turn must put it back to 0 itself.
    float value = 0;
};

// Compares each axis on its own, so a failure names the axis that is off. Callers that sample a
// tween midway pass a wider tolerance for the rounding of summed time steps.
void ExpectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- ending on time, on the end value -------------------------------------------

TEST_F(TweensTest, AMoveLandsExactlyOnItsTargetOnTheLastFrame) {
    struct Case {
        float duration;
        double step;
        int frames;
    };
    // The frame count is duration / step: 0.5 s at 1/30 gives 15. Neither 0.1f nor 1/50 is exact
    // in binary, so the third case demands that rounding does not push the end to a sixth frame. A
    // duration of 0 still takes one frame.
    const Case cases[] = {
        {1.0f, 1.0 / 60, 60}, {0.5f, 1.0 / 30, 15}, {0.1f, 1.0 / 50, 5}, {0.0f, 1.0 / 60, 1}};
    const Vec3 target(3, -2, 7.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at steps of " << c.step);
        // Each case needs its own step and an empty scene, and the node has to be created after
        // the reset to belong to the new one.
        Engine::Reset();
        Engine::SetFixedFrameStep(c.step);
        Node* node = Engine::GetScene().CreateNode("Item");
        int completed = 0;
        // OutBack overshoots the target on its way, so landing on it depends on the final snap and
        // not on approaching it from one side.
        const Tween tween =
            Tweens::Move(*node, target, c.duration).SetEase(Ease::OutBack).OnComplete([&] {
                ++completed;
            });
        // With a duration of 0 this runs no frame, so the two checks below then say that creating
        // a tween moves nothing and leaves it active.
        Frames(c.frames - 1);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_NE(node->Position(), target);
        Frames(1);
        EXPECT_EQ(node->Position(), target);  // exact: snapped to the end
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
        // Extra frames after the end show that OnComplete does not fire again.
        Frames(3);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweensTest, EachNodePropertyFollowsItsEase) {
    Node* parent = Engine::GetScene().CreateNode("Shelf");
    // The offset makes world and local positions differ. The child starts at world x 10, so a
    // world move to 14 passes 12 at half time; taken as a local target, 14 would end at world 24.
    parent->SetPosition({10, 0, 0});
    Node* child = Engine::GetScene().CreateNode("Item", parent);
    struct Case {
        const char* name;
        // A function and not a finished tween, because the tween may only be made after the loop
        // has put the child back to its starting placement.
        std::function<Tween()> make;
        std::function<Vec3()> read;
        Vec3 half;
        Vec3 end;
    };
    const Case cases[] = {
        {"world move under a parent",
         [&] {
             return Tweens::Move(*child, {14, 0, 0}, 1);
         },
         [&] { return child->Position(); },
         {12, 0, 0},
         {14, 0, 0}},
        {"local move",
         [&] {
             return Tweens::LocalMove(*child, {0, 4, 0}, 1);
         },
         [&] { return child->LocalPosition(); },
         {0, 2, 0},
         {0, 4, 0}},
        {"scale",
         [&] { return Tweens::Scale(*child, 3.0f, 1); },
         [&] { return child->LocalScale(); },
         {2, 2, 2},
         {3, 3, 3}},
        {"Euler angles beyond 360",
         [&] {
             // A full turn ends in the orientation it began with, so the angles read 180 at half
             // time and 0 at the end. By the short way there would be nothing to turn.
             return Tweens::LocalRotate(*child, {0, 0, 360}, 1, RotateMode::Beyond360);
         },
         [&] { return child->LocalEulerAngles(); },
         {0, 0, 180},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one child and each leaves it changed. The expected halves count from
        // this placement: scale 1 to 3 is 2 at half time.
        child->SetLocalPlacement({0, 0, 0}, IdentityQuat(), {1, 1, 1});
        const Tween tween = c.make().SetEase(Ease::Linear);
        Frames(30);
        ExpectVec3Near(c.read(), c.half, 2e-3f);
        Frames(30);
        ExpectVec3Near(c.read(), c.end, 2e-3f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweensTest, FastRotationTakesTheShortWayAndEndsOnTheTarget) {
    bag->SetLocalEulerAngles({0, 350, 0});
    // The short way from 350 to 10 is 20 degrees, so half of it adds 10 and arrives at 360, which
    // is 0.
    Tweens::LocalRotate(*bag, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(bag->LocalEulerAngles().y, 0, 0.05f);  // through 0, not back through 180
    Frames(30);
    const Quat end = EulerToQuat({0, 10, 0});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 then means equal orientations.
    EXPECT_NEAR(std::abs(glm::dot(bag->LocalRotation(), end)), 1, 1e-6f);
}

TEST_F(TweensTest, APathGoesThroughItsPointsAtConstantSpeed) {
    // The path begins at the item's own position, here the origin, so the whole length is 4. After
    // 15 of 60 frames it has covered 1, the corner; after 30 it has covered 2, one unit up the
    // second leg. Equal time for each leg would put frame 15 at x 0.5 instead.
    const Vec3 points[] = {{1, 0, 0},
                           {1, 3, 0}};  // 1 then 3 long: a quarter of the way is the corner
    struct Case {
        const char* name;
        PathSpace space;
        Node* parent;
        Vec3 offset;  // where the points end up in the world
    };
    Node* shelf = Engine::GetScene().CreateNode("Shelf");
    shelf->SetPosition({0, 0, 5});
    const Case cases[] = {{"world", PathSpace::World, nullptr, {0, 0, 0}},
                          {"local under a moved parent", PathSpace::Local, shelf, {0, 0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* item = Engine::GetScene().CreateNode("Item", c.parent);
        Tweens::Path(*item, points, 1, c.space).SetEase(Ease::Linear);
        Frames(15);
        ExpectVec3Near(item->Position(), c.offset + Vec3(1, 0, 0), 2e-3f);
        Frames(15);
        ExpectVec3Near(item->Position(), c.offset + Vec3(1, 1, 0), 2e-3f);
        Frames(30);
        ExpectVec3Near(item->Position(), c.offset + Vec3(1, 3, 0), 1e-5f);
    }
}

TEST_F(TweensTest, ColourAndFloatDriveThroughTheirSetters) {
    Color colour(1, 0, 0, 1);
    // The lambdas hold references to a local, so the tween has to be finished before the test
    // returns; 30 frames are its full 0.5 s. Alpha is driven along with the colour channels.
    Tweens::ToColor([&] { return colour; }, [&](const Color& c) { colour = c; }, Color(0, 0, 1, 0),
                    0.5f)
        .SetEase(Ease::Linear);
    const Tween v = Value(0.5f);
    Frames(15);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    EXPECT_NEAR(value, 5, 1e-2f);
    Frames(15);
    EXPECT_EQ(colour, Color(0, 0, 1, 0));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(v.IsActive());
}

TEST_F(TweensTest, StartValuesAreReadWhenTheDelayEnds) {
    Tweens::LocalMove(*bag, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(bag->LocalPosition(), Vec3(0, 0, 0));
    bag->SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(30);                        // 15 frames into the move
    // The delay takes 30 frames, so at frame 45 the move is half done: 4 + (10 - 4) / 2 = 7. A
    // start read when the tween was created would give 5.
    ExpectVec3Near(bag->LocalPosition(), {7, 0, 0}, 2e-3f);
    Frames(15);
    EXPECT_EQ(bag->LocalPosition(), Vec3(10, 0, 0));
}

TEST_F(TweensTest, RelativeAndFromTweens) {
    bag->SetLocalPosition({2, 0, 0});
    // The target counts as an offset from the start: 2 + 1 = 3 in x and 0 + 1 = 1 in y. No ease is
    // set because only the end is checked.
    Tweens::LocalMove(*bag, {1, 1, 0}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(bag->LocalPosition(), Vec3(3, 1, 0));

    // From() keeps the size it finds as the end value, so the size must be set before the tween is
    // made.
    bag->SetLocalScale(Vec3(1));
    Tweens::Scale(*bag, 0.0f, 0.5f).From();  // a pop-in: from nothing to the present size
    EXPECT_EQ(bag->LocalScale(), Vec3(0));   // shown at once, before any frame
    Frames(30);
    EXPECT_EQ(bag->LocalScale(), Vec3(1));
}

// --- loops ------------------------------------------------------------------------

TEST_F(TweensTest, LoopsRestartYoyoAndAddUp) {
    struct Case {
        const char* name;
        LoopType type;
        float at15, at30, at45, at60;  // 0 to 10 over 30 frames, two loops
    };
    // Frame 60 ends the last loop, and there the value stays on that loop's end instead of
    // wrapping: 10 for restart, 0 for yoyo, which is on its way back, and 20 for incremental,
    // whose second loop starts from 10.
    const Case cases[] = {
        {"restart", LoopType::Restart, 5, 0, 5, 10},  // frame 30 is the second loop's start
        {"yoyo", LoopType::Yoyo, 5, 10, 5, 0},
        {"incremental", LoopType::Incremental, 5, 10, 15, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The getter supplies the start value, and the case before left its own end value here.
        value = 0;
        int steps = 0, completed = 0;
        const Tween tween =
            Value(0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
                ++completed;
            });
        Frames(15);
        EXPECT_NEAR(value, c.at15, 1e-3f);
        Frames(15);
        EXPECT_NEAR(value, c.at30, 1e-3f);
        EXPECT_EQ(steps, 1);
        Frames(15);
        EXPECT_NEAR(value, c.at45, 1e-3f);
        Frames(15);
        EXPECT_EQ(value, c.at60);
        // The last loop counts as a step too, so OnStepComplete fires twice for two loops and
        // OnComplete once.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweensTest, TimePastALoopsEndCarriesIntoTheNextLoop) {
    Value(0.125f).SetLoops(3);  // 7.5 frames a loop
    Frames(8);                  // half a frame into the second loop
    // Eight frames are 0.1333 s, 0.0083 s past the first loop's end, which is 0.067 of a loop and
    // gives about 0.67. Starting the second loop from zero time would lose that rest on each pass.
    EXPECT_NEAR(value, 10 * (8.0f / 60 - 0.125f) / 0.125f, 1e-3f);
}

TEST_F(TweensTest, AnEndlessLoopRunsUntilKilled) {
    const Tween spin =
        Tweens::LocalRotate(*bag, Vec3(0, 0, 360), 0.5f, RotateMode::Beyond360).SetLoops(-1);
    // A tween made from a getter and a setter knows no node, so SetTarget is what lets IsTweening
    // and Kill find it by the bag. LocalRotate has its node already.
    const Tween bob = Value(0.25f).SetLoops(-1, LoopType::Yoyo).SetTarget(bag);
    Frames(1000);
    EXPECT_TRUE(spin.IsActive());
    EXPECT_TRUE(bob.IsActive());
    bob.Complete();  // no end to go to
    EXPECT_TRUE(bob.IsActive());

    spin.Kill();
    EXPECT_FALSE(spin.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(bag));
    // The count is 1 because spin, also on the bag, was killed before.
    EXPECT_EQ(Tweens::Kill(bag), 1);
    EXPECT_FALSE(bob.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(bag));
    // A kill leaves the value where the last frame put it.
    const float frozen = value;
    Frames(5);
    EXPECT_EQ(value, frozen);
}

// --- time modes ----------------------------------------------------------------------

TEST_F(TweensTest, AnUnscaledTweenRunsWhilePausedAndAScaledOneStands) {
    Node* other = Engine::GetScene().CreateNode("Menu");
    const Tween scaled = Tweens::LocalMove(*bag, {1, 0, 0}, 0.5f);
    const Tween unscaled = Tweens::LocalMove(*other, {1, 0, 0}, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(bag->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(other->LocalPosition(), Vec3(1, 0, 0));
    EXPECT_FALSE(unscaled.IsActive());

    Time::SetTimeScale(2);
    // At double speed 15 frames are 0.5 s, the whole duration, so the 30 paused frames added no
    // time to the scaled tween.
    Frames(15);
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(TweensTest, APausedTweenHoldsAndPlayGoesOn) {
    const Tween tween = Value(0.5f);
    Frames(10);
    tween.Pause();
    const float held = value;
    Frames(20);
    EXPECT_EQ(value, held);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // The 10 frames before the pause and these 20 make up the 0.5 s; the 20 paused ones do not
    // count.
    Frames(20);
    EXPECT_EQ(value, 10);
}

// --- kills and callbacks while the service advances -------------------------------------

TEST_F(TweensTest, KillingATargetFromAnotherTweensOnCompleteStopsItBeforeItMoves) {
    Node* lid = Engine::GetScene().CreateNode("Lid");
    Node* box = Engine::GetScene().CreateNode("Box");
    int lidCompleted = 0;
    // Made first, so it advances first in each step.
    Tweens::Move(*bag, {1, 0, 0}, 0.5f).OnComplete([&] { EXPECT_EQ(Tweens::Kill(lid), 2); });
    // Advances after the bag's move, so on frame 30 it is killed before its own turn.
    const Tween lidMove =
        Tweens::LocalMove(*lid, {0, 10, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
            ++lidCompleted;
        });
    // Holds one tween of each node side by side. Kill(lid) returns 2 because it also reaches the
    // lid's scale inside the sequence, while the box's scale runs to its end at frame 60.
    const Sequence both = Tweens::NewSequence()
                              .Append(Tweens::Scale(*lid, 2.0f, 1))
                              .Join(Tweens::Scale(*box, 2.0f, 1).SetEase(Ease::Linear));
    Frames(30);
    EXPECT_FALSE(lidMove.IsActive());
    ExpectVec3Near(lid->LocalPosition(), {0, 10 * 29.0f / 60, 0}, 2e-3f);  // frame 29's value stays
    EXPECT_TRUE(both.IsActive());  // only its tween of the lid died
    Frames(30);
    EXPECT_EQ(box->LocalScale(), Vec3(2));
    // A kill without the complete flag fires no OnComplete.
    EXPECT_EQ(lidCompleted, 0);
    EXPECT_FALSE(both.IsActive());
}

TEST_F(TweensTest, CallbacksMayKillThemselvesAndMakeTweensThatStartNextStep) {
    // Declared ahead of its tween because the callback captures the handle by reference; it is
    // assigned by the time the first frame runs the callback.
    Tween self;
    int updates = 0;
    std::string said;
    // The callback's own state (a long text, kept on the heap) is used after
    // the kill: it must not be freed while the callback runs.
    const std::string words = "the lid of the bag is closed and stays closed";
    self = Value(1).OnUpdate([&, words] {
        if (++updates == 3) {
            self.Kill();
            said = words;
        }
    });
    Tween made;
    Tweens::Move(*bag, {1, 0, 0}, 0.5f).OnComplete([&] {
        // Made inside the callback of frame 30, it must wait for the next step. Advancing in the
        // same frame would log f30 and already have changed y, which the check below rules out.
        made = Tweens::LocalMove(*bag, {1, 1, 0}, 1.0f / 60)
                   .SetEase(Ease::Linear)
                   .OnComplete(Note("made"));
        EXPECT_EQ(bag->LocalPosition(), Vec3(1, 0, 0));
    });
    Frames(31);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(said, words);
    EXPECT_FALSE(self.IsActive());
    EXPECT_THAT(events, ElementsAre("f31 made"));  // one frame long, made during frame 30
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 1, 0));
}

TEST_F(TweensTest, CompleteJumpsToTheEndAndFiresOnComplete) {
    const Tween tween = Tweens::LocalMove(*bag, {5, 0, 0}, 2).OnComplete(Note("done"));
    Frames(3);
    // Called between frames, so the end value and the callback must come at once: the event
    // carries frame 3, though the move would have taken 120 frames.
    tween.Complete();
    EXPECT_EQ(bag->LocalPosition(), Vec3(5, 0, 0));
    EXPECT_THAT(events, ElementsAre("f3 done"));
    EXPECT_FALSE(tween.IsActive());

    Tweens::LocalMove(*bag, {0, 0, 0}, 2).OnComplete(Note("by target"));
    // The second argument completes the tweens before they go, so the node jumps to the end and
    // OnComplete fires, still in frame 3.
    EXPECT_EQ(Tweens::Kill(bag, true), 1);
    EXPECT_EQ(bag->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_THAT(events, ElementsAre("f3 done", "f3 by target"));
}

TEST_F(TweensTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    // The tween ends after 6 frames; the further 4 show that it is finished in spite of the
    // exception and that the callback is not tried again.
    const Tween tween = Value(0.1f).OnComplete([] { throw std::runtime_error("lid stuck"); });
    Frames(10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, 10);
    // Stops the test here if the log is empty, since the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("lid stuck"));
}

// --- lifetimes --------------------------------------------------------------------------------

TEST_F(TweensTest, DestroyingANodeMidTweenKillsItsTweensWithoutCallbacks) {
    Node* item = Engine::GetScene().CreateNode("Item");
    Node* child = Engine::GetScene().CreateNode("Handle", item);
    Node* other = Engine::GetScene().CreateNode("Other");
    int callbacks = 0;
    const Tween move = Tweens::Move(*item, {5, 0, 0}, 1).OnComplete([&] { ++callbacks; });
    const Tween spin =
        Tweens::LocalRotate(*child, Vec3(0, 0, 360), 1, RotateMode::Beyond360).SetLoops(-1);
    // Has one tween in the doomed subtree and one outside it, so the sequence has to lose a part
    // and still finish.
    const Sequence sequence = Tweens::NewSequence()
                                  .Append(Tweens::LocalMove(*child, {1, 0, 0}, 1))
                                  .Join(Tweens::LocalMove(*other, {2, 0, 0}, 1))
                                  .OnComplete([&] { ++callbacks; });
    Frames(10);
    Engine::GetScene().Destroy(item);  // the parent: its child goes too
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    Frames(60);  // under ASan any write to the freed nodes would show here
    EXPECT_EQ(other->LocalPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(callbacks, 1);  // the sequence's own; the move's never fired
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

class Lamp : public Component {
public:
    float brightness = 0;
};

TEST_F(TweensTest, ATweenAboutAComponentDiesWithTheComponentButNotWhenItIsDisabled) {
    Lamp* lamp = bag->AddComponent<Lamp>();
    // The lambdas hold a raw pointer to the lamp. SetTarget is what ties the tween to the
    // component's life; without it nothing would stop the setter after the lamp is destroyed.
    const Tween glow = Tweens::To([lamp] { return lamp->brightness; },
                                  [lamp](float v) { lamp->brightness = v; }, 1, 1)
                           .SetTarget(static_cast<Component*>(lamp));
    Frames(5);
    lamp->SetEnabled(false);
    Frames(5);
    EXPECT_TRUE(glow.IsActive());
    Engine::GetScene().Destroy(lamp);
    Frames(1);
    EXPECT_FALSE(glow.IsActive());
    Frames(60);  // nothing writes through the dead setter
}

TEST_F(TweensTest, HandlesStayDeadWhenTheirSlotIsReused) {
    // Six frames finish this tween, which frees its place for the next one. Killing through the
    // old handle must then leave the new tween alone.
    const Tween first = Value(0.1f);
    Frames(6);
    EXPECT_FALSE(first.IsActive());
    const Tween second = Tweens::LocalMove(*bag, {1, 0, 0}, 1);
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    // A reset empties the service, and handles from before it must not match tweens made
    // afterwards. The bag went with the old scene, so it is created anew.
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    bag = Engine::GetScene().CreateNode("Bag");
    const Tween third = Tweens::LocalMove(*bag, {1, 0, 0}, 1);
    EXPECT_FALSE(second.IsActive());
    second.Kill();
    EXPECT_TRUE(third.IsActive());
}

TEST_F(TweensTest, TimelineSettingsAreRefusedOnceStarted) {
    Tween tween = Value(1);
    // One frame is enough to count as started. Each of the three calls that follow is refused with
    // its own error, yet still returns the tween, so the chain goes on.
    Frames(1);
    tween.SetDelay(1).SetLoops(3).From();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_FLOAT_EQ(tween.Duration(), 1);
}

}  // namespace
}  // namespace ph
