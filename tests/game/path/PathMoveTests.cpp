// PathMove through real frames: aiming a stored path at a target, laps,
// loops and Stop, placing by progress, and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/path/PathMove.h"
#include "tests/game/path/PathFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Moves are driven by real frames at the fixed step. The frame counts below follow from 64 frames
// to the second.
class PathMoveTest : public PathTest {
protected:
    PathMove* Mover(const ph::Vec3& at) {
        ph::Node* node = ph::Engine::GetScene().CreateNode("Mover");
        node->SetPosition(at);
        return node->AddComponent<PathMove>();
    }
    // The callback holds the fixture by pointer and may be called more than once, since a looping
    // path ends every lap.
    std::function<void()> NoteEnd() {
        return [this] { ends.push_back(FrameNumber()); };
    }
    // The frame number of each end reported, in order, which lets a test check both how often and
    // when a path ended.
    std::vector<int> ends;
};

// An L-shaped route: 4 along x, then 2 along z; designed target as given.
PathInfo LPath(const ph::Vec3& target) {
    PathInfo info;
    info.name = "L";
    info.totalDist = 6;
    // The corner lies 4 units into a route of 6, so its progress is 4/6.
    info.waypoints = {{0, {0, 0, 0}}, {4.0f / 6, {4, 0, 0}}, {1, {4, 0, 2}}};
    info.endpoint = {4, 0, 2};
    info.targetPoint = target;
    return info;
}

TEST_F(PathMoveTest, ThePathIsScaledAndTurnedAboutItsStartSoItsTargetLandsOnTheRequestedOne) {
    struct Case {
        const char* what;
        ph::Vec3 designed;
        ph::Vec3 start;
        ph::Vec3 requested;
        float rate;
        ph::Vec3 corner;  // where the waypoint (4, 0, 0) lands
        ph::Vec3 end;     // where the endpoint (4, 0, 2) lands
    };
    // In the first case the designed target is 4 away and the requested one 8, so the rate is 2.
    // The turn takes x to z and z to -x, so the endpoint (4, 0, 2) becomes (-2, 0, 4), doubled
    // (-4, 0, 8). In the opposite case the two directions fix no turning axis; a half turn about z
    // would leave the end at z = 2, and only the one about up gives -2.
    const Case cases[] = {
        {"x becomes z, doubled", {4, 0, 0}, {0, 0, 0}, {0, 0, 8}, 2, {0, 0, 8}, {-4, 0, 8}},
        {"as designed", {4, 0, 0}, {1, 2, 3}, {5, 2, 3}, 1, {5, 2, 3}, {5, 2, 5}},
        {"halved, same way", {4, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0.5f, {2, 0, 0}, {2, 0, 1}},
        {"opposite: half turn about up",
         {4, 0, 0},
         {0, 0, 0},
         {-4, 0, 0},
         1,
         {-4, 0, 0},
         {-4, 0, -2}},
        {"a quarter turn the other way",
         {4, 0, 0},
         {0, 0, 0},
         {0, 0, -4},
         1,
         {0, 0, -4},
         {2, 0, -4}},
        {"target off the route", {0, 0, 3}, {0, 0, 0}, {6, 0, 0}, 2, {0, 0, -8}, {4, 0, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePath(LPath(c.designed));
        // Each case stores a different "L"; without the reset, Load would go on giving the first
        // one.
        PathLoader::Reset();
        PathMove* mover = Mover(c.start);
        mover->Move(nullptr, c.requested, "L", 1, 0, false, false);
        EXPECT_NEAR(mover->distanceRate, c.rate, 1e-5f);
        EXPECT_EQ(mover->originPos, c.start);
        mover->UpdatePathPos(4.0f / 6);
        EXPECT_TRUE(Near(mover->GetNode()->Position(), c.corner))
            << Text(mover->GetNode()->Position());
        // Progress 1 also ends the path, here with no callback to call, and placing must still
        // work afterwards.
        mover->UpdatePathPos(1);
        EXPECT_TRUE(Near(mover->GetNode()->Position(), c.end))
            << Text(mover->GetNode()->Position());
        // Along the designed target's own direction the path lands on the target.
        mover->UpdatePathPos(0);
        EXPECT_EQ(mover->GetNode()->Position(), c.start);
        ph::Engine::GetScene().DestroyImmediate(mover->GetNode());
    }
}

TEST_F(PathMoveTest, WithoutATargetThePathIsFollowedAsStoredFromWhereTheNodeIs) {
    // The stored target points elsewhere on purpose: this form of Move must not turn or scale the
    // path towards it.
    WritePath(LPath({0, 0, 9}));
    PathMove* mover = Mover({10, 1, 10});
    mover->Move(NoteEnd(), "L", 6, 0, false, false);
    EXPECT_EQ(mover->distanceRate, 1);
    EXPECT_EQ(mover->quaternion, ph::IdentityQuat());
    // 6 units at 6 a second: 64 frames to the end.
    Frames(32);
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {13, 1, 10}))
        << Text(mover->GetNode()->Position());
    Frames(32);
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {14, 1, 12}));
    EXPECT_THAT(ends, ElementsAre(64));
    // Frames after the end must neither report it again nor move the node.
    Frames(10);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_THAT(ends, ElementsAre(64));
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {14, 1, 12}));
}

TEST_F(PathMoveTest, ALoopingPathEndsEveryLapAndEachLapStartsWhereTheLastEnded) {
    // 20 units at 10 a second with no acceleration: a lap every 2 seconds.
    WritePath(MakePath("Line", {{0, 0, 0}, {20, 0, 0}}, {20, 0, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(NoteEnd(), "Line", 10, 0, false, true);
    // 448 frames are 7 seconds, or 70 units: three whole laps and half of a fourth. A lap that
    // went back to the first start would leave the node at 10 instead.
    Frames(3 * 128 + 64);
    EXPECT_THAT(ends, ElementsAre(128, 256, 384));
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {70, 0, 0}))
        << Text(mover->GetNode()->Position());
}

TEST_F(PathMoveTest, AccelerationCarriesIntoTheNextLap) {
    WritePath(MakePath("Line", {{0, 0, 0}, {20, 0, 0}}, {20, 0, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(NoteEnd(), "Line", 0, 10, false, true);
    // The frame limit keeps a lap that never ends from hanging the test.
    FramesUntil([&] { return ends.size() == 2; }, 2000);
    ASSERT_EQ(ends.size(), 2u);
    // From rest, 20 units take 2 s; the second lap, already at 20 a second,
    // takes about 0.83 s.
    EXPECT_NEAR(ends[0], 128, 2);
    // Starting at 20 a second, 20 = 20t + 5t² gives t = 0.83 s, about 53 frames. The margin of 2
    // allows for moving in whole steps.
    EXPECT_NEAR(ends[1] - ends[0], 53, 2);
    // After 40 units from rest the speed is sqrt(2 * 10 * 40) = 28.3. Had it been reset at the
    // lap, it would be back at 20.
    EXPECT_GT(mover->speed, 28.0f);
}

TEST_F(PathMoveTest, StopLetsTheRunningLapFinishAndStartsNoOther) {
    WritePath(MakePath("Line", {{0, 0, 0}, {20, 0, 0}}, {20, 0, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(NoteEnd(), "Line", 10, 0, false, true);
    Frames(64);
    mover->Stop();
    // Stopped half way through the lap, the mover still counts as moving until that lap is done.
    EXPECT_TRUE(mover->IsMoving());
    Frames(200);
    EXPECT_THAT(ends, ElementsAre(128));
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {20, 0, 0}));
}

TEST_F(PathMoveTest, APausedGameHoldsTheMover) {
    WritePath(MakePath("Line", {{0, 0, 0}, {20, 0, 0}}, {20, 0, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(NoteEnd(), "Line", 10, 0, false, true);
    Frames(32);
    const ph::Vec3 held = mover->GetNode()->Position();
    ph::Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(mover->GetNode()->Position(), held);
    EXPECT_TRUE(ends.empty());
    ph::Time::SetTimeScale(1);
    // With the 32 frames before the pause this makes 128, exactly one lap, so the paused frames
    // added nothing to it.
    Frames(96);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(PathMoveTest, PlacingByProgressFollowsTheSegmentsAndTheirEdges) {
    // The tool writes joints twice: 0 -> (2,0,0) twice -> (2,0,2).
    WritePath(MakePath("Joint", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}}, {2, 0, 2}));
    PathMove* mover = Mover({1, 0, 1});
    mover->Move(NoteEnd(), "Joint", 1, 0, false, false);
    struct Case {
        float progress;
        ph::Vec3 expected;
    };
    // The route is 4 long and starts at (1, 0, 1), so 0.25 is 1 unit along x and 0.75 is 1 unit
    // along z. Progress 0.5 falls on the doubled joint, whose segment has no span to divide by.
    // Values below 0 and above 1 are held at the ends.
    const Case cases[] = {
        {-1, {1, 0, 1}},    {0, {1, 0, 1}},           {0.25f, {2, 0, 1}}, {0.5f, {3, 0, 1}},
        {0.75f, {3, 0, 2}}, {0.999f, {3, 0, 2.996f}}, {1, {3, 0, 3}},     {5, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        mover->UpdatePathPos(c.progress);
        EXPECT_TRUE(Near(mover->GetNode()->Position(), c.expected, 1e-3f))
            << Text(mover->GetNode()->Position());
    }
    // The two are the placings at 1 and at 5; each one calls the callback.
    EXPECT_EQ(ends.size(), 2u) << "placing at or past the end ends the path";
}

TEST_F(PathMoveTest, AProgressInNoSegmentPlacesAtTheLastWaypoint) {
    PathInfo info = MakePath("Backwards", {{0, 0, 0}, {1, 0, 0}, {1, 0, 5}}, {0, 0, 1});
    info.waypoints[1].progress = 0.9f;  // and back down: 0.95 lies in no segment
    info.waypoints[2].progress = 0.2f;
    WritePath(info);
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(nullptr, "Backwards", 1, 0, false, false);
    // Below 1, so this is not the placing at the end of the path but the fallback when no segment
    // holds the value.
    mover->UpdatePathPos(0.95f);
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {1, 0, 5}));
}

TEST_F(PathMoveTest, AutoRotateTurnsTheRightAxisAlongTheTravelInTheScreenPlane) {
    WritePath(MakePath("Up", {{0, 0, 0}, {0, 4, 0}, {-4, 4, 0}}, {-4, 4, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(nullptr, "Up", 4, 0, true, false);
    Frames(16);
    EXPECT_TRUE(Near(mover->GetNode()->Right(), {0, 1, 0})) << Text(mover->GetNode()->Right());
    // 80 frames at 4 a second are 5 units: 4 up and 1 into the leg to the left.
    Frames(64);
    EXPECT_TRUE(Near(mover->GetNode()->Right(), {-1, 0, 0})) << Text(mover->GetNode()->Right());
    // Turning about the up axis would also bring the right axis to -x, but it would leave the node
    // facing away; only a turn about z keeps forward at +z.
    EXPECT_TRUE(Near(mover->GetNode()->Forward(), {0, 0, 1}, 1e-3f))
        << "the half-way turn stays in the screen plane";
}

TEST_F(PathMoveTest, AnUnknownPathLeavesTheNodeAndStopsTheLapUnderWay) {
    WritePath(MakePath("Line", {{0, 0, 0}, {20, 0, 0}}, {20, 0, 0}));
    PathMove* mover = Mover({0, 0, 0});
    mover->Move(nullptr, "Line", 10, 0, false, true);
    Frames(10);
    const ph::Vec3 at = mover->GetNode()->Position();
    mover->Move(NoteEnd(), {5, 0, 5}, "Nowhere", 10, 0, false, true);
    Frames(200);
    // The earlier lap had 190 more frames to run in, so an unchanged position shows that the
    // failed Move ended it.
    EXPECT_EQ(mover->GetNode()->Position(), at);
    EXPECT_FALSE(mover->IsMoving());
    // A path that was not found does not count as ended, so its callback is not called.
    EXPECT_TRUE(ends.empty());
    EXPECT_THAT(log.Bodies(), ::testing::Contains("Nowhere"));
}

TEST_F(PathMoveTest, APathWhoseTargetIsItsStartIsFollowedAsStored) {
    // The designed target is at distance 0 from the start, so it gives neither a direction to turn
    // from nor a length to divide by.
    WritePath(MakePath("Ring", {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 0}}, {0, 0, 0}));
    PathMove* mover = Mover({1, 0, 1});
    mover->Move(NoteEnd(), {9, 0, 9}, "Ring", 6, 0, false, false);
    EXPECT_EQ(mover->distanceRate, 1);
    EXPECT_EQ(mover->quaternion, ph::IdentityQuat());
    ASSERT_EQ(log.Bodies().size(), 1u);
    EXPECT_THAT(log.Bodies()[0], HasSubstr("Ring"));
    mover->UpdatePathPos(0.5f);
    EXPECT_TRUE(std::isfinite(mover->GetNode()->Position().x));
    // The ring is 4 + 2√2 long, so half way is 2 + √2: the whole first leg and √2 of the second,
    // counted from the node's start at (1, 0, 1).
    EXPECT_TRUE(Near(mover->GetNode()->Position(), {3, 0, 1 + std::sqrt(2.0f)}, 1e-3f));
}

}  // namespace
