// StraightMove and BezierMove through real frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/path/BezierMove.h"
#include "game/core/path/CurveUtils.h"
#include "game/core/path/StraightMove.h"
#include "tests/game/path/PathFixture.h"

namespace {

using ::testing::ElementsAre;

// Puts a mover component on a scene node, runs engine frames and checks where the node is and in
// which frame the end callback fired. NoteEnd supplies that callback and appends the frame number
// to `ends`, so one list shows both when a move ended and whether it did so twice. Frames last
// 1/64 of a second, which turns seconds into exact frame counts.
class MoverTest : public PathTest {
protected:
    ph::Node* NodeAt(const ph::Vec3& at) {
        ph::Node* node = ph::Engine::GetScene().CreateNode("Moved");
        node->SetPosition(at);
        return node;
    }
    std::function<void()> NoteEnd() {
        return [this] { ends.push_back(FrameNumber()); };
    }
    std::vector<int> ends;
};

TEST_F(MoverTest, AStraightMoveReachesItsTargetExactlyAndEndsOnce) {
    struct Case {
        const char* what;
        ph::Vec3 from;
        ph::Vec3 to;
        float speed;
        float acceleration;
        int frames;  // the frame it ends in
    };
    // From rest at 4 a second squared, 8 units take 2 seconds (half of 4 times 2²), which is 128
    // frames and one more to be past the target.
    const Case cases[] = {
        // 4 units at 4 a second: past the target on frame 65 (on it at 64 is not past).
        {"along x", {0, 0, 0}, {4, 0, 0}, 4, 0, 65},
        {"down and left", {1, 1, 0}, {-2, -3, 0}, 5, 0, 65},
        // z is left out of the way, not of where it ends.
        {"with a depth", {0, 0, 0}, {0, 2, 7}, 2, 0, 65},
        {"speeding up from rest", {0, 0, 0}, {8, 0, 0}, 0, 4, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ends.clear();
        // The frame count runs on from case to case, so each case measures from its own start.
        const int before = FrameNumber();
        ph::Node* node = NodeAt(c.from);
        auto* move = node->AddComponent<StraightMove>();
        move->Move(NoteEnd(), c.to, c.speed, c.acceleration, false, false);
        FramesUntil([&] { return !move->IsMoving(); }, 1000);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0] - before, c.frames, 1);
        EXPECT_EQ(node->Position(), c.to);
        // Further frames would reveal a second callback or a node that drifts on after arriving.
        Frames(10);
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_EQ(node->Position(), c.to);
        ph::Engine::GetScene().DestroyImmediate(node);
    }
}

TEST_F(MoverTest, AStraightMoveTurnsItsRightAxisAlongTheLine) {
    ph::Node* node = NodeAt({0, 0, 0});
    // The target's depth of 5 plays no part in the turn: the axis points straight down.
    node->AddComponent<StraightMove>()->Move(nullptr, {0, -3, 5}, 1, 0, false, false);
    EXPECT_TRUE(Near(node->Right(), {0, -1, 0})) << Text(node->Right());
    ph::Node* back = NodeAt({0, 0, 0});
    back->AddComponent<StraightMove>()->Move(nullptr, {-3, 0, 0}, 1, 0, false, false);
    EXPECT_TRUE(Near(back->Right(), {-1, 0, 0})) << Text(back->Right());
    // A half turn about the vertical axis would also point the right axis left, but it would flip
    // the forward axis.
    EXPECT_TRUE(Near(back->Forward(), {0, 0, 1}, 1e-3f)) << "turned within the screen plane";
}

TEST_F(MoverTest, ALoopingStraightMoveGoesOnPastItsTargetForEver) {
    ph::Node* node = NodeAt({0, 0, 0});
    auto* move = node->AddComponent<StraightMove>();
    move->Move(NoteEnd(), {1, 0, 0}, 4, 0, false, true);
    // Two seconds at 4 a second give 8 units, far past the target at 1.
    Frames(128);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(move->IsMoving());
    EXPECT_TRUE(Near(node->Position(), {8, 0, 0}));
}

TEST_F(MoverTest, AStraightMoveToWhereTheNodeIsEndsOnTheNextFrame) {
    ph::Node* node = NodeAt({2, 2, 0});
    auto* move = node->AddComponent<StraightMove>();
    move->Move(NoteEnd(), {2, 2, 0}, 4, 0, false, false);
    Frames(3);
    // With no way to go there is no line to follow, yet the callback still comes, once and in the
    // first frame.
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_EQ(node->Position(), ph::Vec3(2, 2, 0));
}

TEST_F(MoverTest, ABezierMoveWaitsOutItsDelayThenFollowsTheCurveAndRemovesItself) {
    const ph::Vec3 start{0, 0, 0}, center{2, 0, 4}, end{4, 0, 0};
    ph::Node* node = NodeAt({9, 9, 9});
    auto* move = node->AddComponent<BezierMove>();
    move->Move(2, start, center, end, NoteEnd(), 1);
    EXPECT_EQ(move->tr, node);

    Frames(64);  // one second: still waiting, where it was
    // The node is not put on the curve's start during the delay.
    EXPECT_EQ(node->Position(), ph::Vec3(9, 9, 9));
    Frames(64);  // half of the curve
    EXPECT_TRUE(Near(node->Position(), CurveUtils::GetBezierPoint(start, center, end, 0.5f)))
        << Text(node->Position());
    // This makes 64 + 64 + 63 = 191 frames, one short of the 3 seconds of delay and travel.
    Frames(63);
    EXPECT_TRUE(ends.empty());
    Frames(1);  // three seconds after Move
    EXPECT_THAT(ends, ElementsAre(192));
    EXPECT_EQ(node->Position(), end);
    EXPECT_EQ(node->GetComponent<BezierMove>(), nullptr);
    Frames(2);
    EXPECT_EQ(node->ComponentCount(), 0u) << "removed at the end of its frame";
    EXPECT_THAT(ends, ElementsAre(192));
}

TEST_F(MoverTest, ABezierMoveOfNoDurationArrivesOnceTheDelayIsOver) {
    ph::Node* node = NodeAt({0, 0, 0});
    node->AddComponent<BezierMove>()->Move(0, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, NoteEnd(), 0.5f);
    Frames(40);
    // The delay of half a second is 32 frames, and the move arrives in the one after.
    EXPECT_THAT(ends, ElementsAre(33));
    EXPECT_EQ(node->Position(), ph::Vec3(2, 0, 0));
}

TEST_F(MoverTest, APausedGameHoldsTheBezierMove) {
    ph::Node* node = NodeAt({0, 0, 0});
    node->AddComponent<BezierMove>()->Move(1, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, NoteEnd(), 0);
    Frames(16);
    const ph::Vec3 held = node->Position();
    ph::Time::SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(node->Position(), held);
    ph::Time::SetTimeScale(1);
    Frames(48);
    // Frames are still counted at time scale 0: 16 + 200 + 48 = 264. Only 16 + 48 = 64 of them,
    // one second, moved the node.
    EXPECT_THAT(ends, ElementsAre(264));
}

}  // namespace
