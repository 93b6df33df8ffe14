/*
 * Plays tween sequences frame by frame and checks when their parts fire, where the nodes end up
 * and what is still active afterwards. Most tests build a sequence on the two nodes, advance it
 * with Frames, then compare the noted events, each marked with its frame number. Half a second
 * takes 30 frames unless a test changes the step, so the expected frame numbers follow from the
 * durations. Others cover loops, nesting, paused time, early completion, killing and refused
 * calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace ph {
namespace {

using ::testing::ElementsAre;

class SequenceTest : public test::TweenFixture {
protected:
    // The nodes are made after the base set-up and anew for each test, so positions and scales do
    // not carry over.
    void SetUp() override {
        TweenFixture::SetUp();
        bag = Engine::GetScene().CreateNode("Bag");
        lid = Engine::GetScene().CreateNode("Lid");
    }
    Node* bag = nullptr;
    Node* lid = nullptr;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFireInTimeOrder) {
    // The first move runs from 0 to 0.5 s with the scale joined at its start, the interval lasts
    // until 0.75 s, the callback sits there, and the second move ends at 1.25 s, frame 75. The
    // callback inserted at 0.1 s falls on frame 6 and adds no length.
    const Sequence s =
        Tweens::NewSequence()
            .Append(Tweens::LocalMove(*bag, {1, 0, 0}, 0.5f).OnComplete(Note("move")))
            .Join(Tweens::Scale(*lid, 2.0f, 0.25f).OnComplete(Note("joined scale")))
            .AppendInterval(0.25f)
            .AppendCallback(Note("callback"))
            .Append(Tweens::LocalMove(*bag, {1, 2, 0}, 0.5f)
                        .SetEase(Ease::Linear)
                        .OnComplete(Note("second move")))
            .InsertCallback(0.1f, Note("inserted callback"))
            .OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Frames(60);
    // The second move starts where the first ended, not where the bag was
    // when the sequence was built.
    EXPECT_NEAR(bag->LocalPosition().x, 1, 1e-5f);
    // Frame 60 is 1 s, halfway through the linear second move, so y is half of 2. The tolerance is
    // wider than for x because y is still moving.
    EXPECT_NEAR(bag->LocalPosition().y, 1, 2e-3f);
    // These 15 frames bring the total to 75, the last frame of the sequence. The second move must
    // report its completion before the sequence does, although both fall on that frame.
    Frames(15);
    EXPECT_THAT(events, ElementsAre("f6 inserted callback", "f15 joined scale", "f30 move",
                                    "f45 callback", "f75 second move", "f75 sequence"));
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 2, 0));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, ALargeStepPlaysEverythingItCrossesInOrder) {
    // A step of 0.25 s at time scale 4 advances 1 s in one frame, twice the length of the sequence
    // built below.
    Engine::SetFixedFrameStep(0.25);
    Time::SetTimeScale(4);  // one frame covers the whole second, past the clamp of one step
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(*bag, {1, 0, 0}, 0.25f).OnComplete(Note("first")))
        .AppendCallback(Note("between"))
        .Append(Tweens::LocalMove(*bag, {1, 1, 0}, 0.25f).OnComplete(Note("second")))
        .Insert(0, Tweens::Scale(*lid, 3.0f, 0.5f).OnComplete(Note("inserted")))
        .OnComplete(Note("end"));
    Frames(1);
    // "inserted" and "second" both end at 0.5 s; the one that started earlier is expected first.
    EXPECT_THAT(events,
                ElementsAre("f1 first", "f1 between", "f1 inserted", "f1 second", "f1 end"));
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(lid->LocalScale(), Vec3(3));
}

TEST_F(SequenceTest, RestartLoopsRewindEverythingAndYoyoPlaysBack) {
    struct Case {
        const char* name;
        LoopType type;
        float at45;  // bag x after one and a half loops of 30 frames (y is 0)
        Vec3 end;
        int callbacks;  // the mid-way callback: forward each loop, and backward too in a yoyo
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, 1, {1, 1, 0}, 2},
        {"yoyo", LoopType::Yoyo, 1, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart case leaves the bag at (1, 1, 0), so the next case needs it put back at the
        // origin.
        bag->SetLocalPosition({0, 0, 0});
        // The callbacks hold references to these counters. The two loops of 30 frames finish
        // within the 60 frames played below, before the counters go out of scope.
        int callbacks = 0, steps = 0;
        Tweens::NewSequence()
            .Append(Tweens::LocalMove(*bag, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .Append(Tweens::LocalMove(*bag, {1, 1, 0}, 0.25f).SetEase(Ease::Linear))
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; });
        Frames(30);
        EXPECT_EQ(steps, 1);
        // The second loop has just begun (by what the float steps overshoot).
        const Vec3 at30 = c.type == LoopType::Restart ? Vec3(0, 0, 0) : Vec3(1, 1, 0);
        // Restart jumps back to the origin for its second loop, while yoyo starts from the end
        // point and plays towards the origin.
        EXPECT_NEAR(glm::distance(bag->LocalPosition(), at30), 0, 1e-5f);
        Frames(15);
        // One and a half loops in, both cases are at the corner between the two moves, yoyo having
        // reached it from the other side.
        EXPECT_NEAR(glm::distance(bag->LocalPosition(), Vec3(c.at45, 0, 0)), 0, 1e-4f);
        Frames(15);
        EXPECT_EQ(bag->LocalPosition(), c.end);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

TEST_F(SequenceTest, NestedSequencesReplayInsideARestartingParent) {
    Tweens::NewSequence()
        .Append(Tweens::NewSequence()
                    .AppendCallback(Note("inner start"))
                    .Append(Tweens::LocalMove(*bag, {2, 0, 0}, 0.25f))
                    .AppendCallback(Note("inner end")))
        .AppendCallback(Note("outer end"))
        .SetLoops(2);
    // Two loops of 15 frames end at frame 30; the extra frame shows that nothing fires after that.
    Frames(31);
    // The second loop begins on the frame the first ends, so its start fires there.
    EXPECT_THAT(events, ElementsAre("f1 inner start", "f15 inner end", "f15 outer end",
                                    "f15 inner start", "f30 inner end", "f30 outer end"));
    EXPECT_EQ(bag->LocalPosition(), Vec3(2, 0, 0));
}

TEST_F(SequenceTest, AnUnscaledSequenceDrivesItsTweensWhilePaused) {
    // Only the sequence is set to ignore the time scale. The move inside it is not, and must still
    // reach its target.
    Tweens::NewSequence().Append(Tweens::LocalMove(*bag, {1, 0, 0}, 0.5f)).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(SequenceTest, CompleteAndKillReachTheNestedTweens) {
    const Sequence s = Tweens::NewSequence()
                           .Append(Tweens::LocalMove(*bag, {1, 0, 0}, 1))
                           .AppendCallback(Note("callback"))
                           .Append(Tweens::LocalMove(*bag, {1, 1, 0}, 1))
                           .OnComplete(Note("complete"));
    Frames(2);
    // Only two frames of a two-second sequence have played. Complete must still run the callback
    // on the way and leave the bag at the target of the last move.
    s.Complete();
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 1, 0));
    EXPECT_THAT(events, ElementsAre("f2 callback", "f2 complete"));

    // The handle is kept so that the test can ask whether killing the sequence also ended the
    // tween inside it.
    const Tween inner = Tweens::LocalMove(*lid, {1, 0, 0}, 1);
    const Sequence killed = Tweens::NewSequence().Append(inner).SetLoops(-1);
    Frames(2);
    killed.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, BuildingMistakesAreRefusedAndLogged) {
    const Tween running = Tweens::LocalMove(*bag, {1, 0, 0}, 1);
    // One frame is needed for `running` to count as started; `fresh` is created afterwards and so
    // can still be appended.
    Frames(1);
    const Tween fresh = Tweens::LocalMove(*lid, {1, 0, 0}, 1);
    Sequence s = Tweens::NewSequence();
    s.Append(running);  // has started
    s.Append(fresh);
    Sequence other = Tweens::NewSequence();
    other.Append(fresh);  // already in `s`
    s.Append(s);          // itself
    EXPECT_EQ(errors.size(), 3u);
    // Starts `s`, after which it must refuse further parts.
    Frames(1);
    s.Append(Tweens::LocalMove(*lid, {0, 0, 0}, 1));  // `s` has started
    EXPECT_EQ(errors.size(), 4u);
    // Only `fresh`, one second long, was accepted, so the refused calls must not have added any
    // time.
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

}  // namespace
}  // namespace ph
