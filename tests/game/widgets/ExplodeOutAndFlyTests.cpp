/*
 * Runs the star burst used by a window: a hidden template group is copied, the copy spawns stars
 * one by one, and each star bursts outwards, pauses, then flies to a target. Arrivals and the end
 * of the burst are reported through callbacks, after which the copy is removed and the template
 * stays. The tests advance a fixed 1/60 s frame, so the durations written in the prefab turn into
 * exact frame counts. They cover the normal run, the landing itself, empty or invalid requests,
 * and a window destroyed during a burst.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRegistry.h"
#include "game/util/widgets/ExplodeOutAndFlyEffect.h"
#include "game/util/widgets/ExplodeOutAndFlyGroup.h"
#include "game/util/widgets/ExplodeOutAndFlyObject.h"
#include "game/util/widgets/WidgetsRegistry.h"
#include "tests/game/widgets/WidgetsFixture.h"

namespace {

// A home-window-like tree: the effect with one star group under "Groups",
// a start point and the star counter as the target.
constexpr const char* HomePrefab = R"({ "name": "Home", "root": { "name": "Home",
  "children": [
    { "name": "trStarFrom", "position": [3, 4, 0] },
    { "name": "trStarTo", "position": [-2, 7, 0] },
    { "name": "Groups" },
    { "name": "Effect", "components": [ { "type": "ExplodeOutAndFlyEffect",
        "groupsParent": { "node": "Groups" },
        "groups": [ { "name": "StarGroup", "components": [ { "type": "ExplodeOutAndFlyGroup",
            "config": { "spawnInterval": 0.05, "radiusRange": [1, 2], "angleRange": [0, 90],
                        "explodeOutDuration": 0.3, "explodeEase": "OutQuad",
                        "explodeOutPauseDuration": 0.1, "explodeOutPauseInterval": 0.02,
                        "flyDuration": 0.3, "flyInterval": 0.05, "flyEase": "InSine",
                        "scaleDuration": 0.1 },
            "objPrefab": { "name": "Star", "scale": [0.5, 0.5, 0.5],
                "components": [ { "type": "ExplodeOutAndFlyObject",
                                  "gaExplodeOutEffect": { "node": "Burst" },
                                  "gaFlyEffect": { "node": "Trail" } } ],
                "children": [ { "name": "Burst", "active": false },
                              { "name": "Trail", "active": false } ] } } ] } ] } ] }
  ] } })";

// Builds the window tree afresh for each test and keeps raw pointers into it. The nodes belong to
// the scene, so the pointers are valid only until home is destroyed or the engine is reset.
class ExplodeOutAndFlyTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // Both registrations must come before the prefab is instantiated, since the tree names its
        // components by type.
        ph::RegisterUiComponents();
        RegisterWidgetComponents();
        auto prefab = ph::Prefab::Parse(HomePrefab, "Home");
        ASSERT_TRUE(prefab.Ok()) << prefab.Error();
        auto made = prefab->Instantiate();
        ASSERT_TRUE(made.Ok()) << made.Error();
        home = *made;
        effect = home->Find("Effect")->GetComponent<ExplodeOutAndFlyEffect>();
        from = home->Find("trStarFrom");
        to = home->Find("trStarTo");
        groups = home->Find("Groups");
    }

    ph::Node* home = nullptr;
    ExplodeOutAndFlyEffect* effect = nullptr;
    ph::Node* from = nullptr;
    ph::Node* to = nullptr;
    ph::Node* groups = nullptr;
};

// The group is authored inside the effect's own list, but it must end up under the node named by
// groupsParent, switched off so that the template never plays.
TEST_F(ExplodeOutAndFlyTest, TheTemplateGroupWaitsHiddenUnderItsParent) {
    ASSERT_EQ(effect->groups.size(), 1u);
    ExplodeOutAndFlyGroup* group = effect->groups[0];
    EXPECT_EQ(group->GetNode()->Parent(), groups);
    EXPECT_FALSE(group->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->config.spawnInterval, 0.05f);
    EXPECT_EQ(group->config.explodeEase, ph::Ease::OutQuad);
    EXPECT_TRUE(group->config.scaleTarget) << "defaults stay where not authored";
    EXPECT_NE(group->objPrefab, nullptr);
}

TEST_F(ExplodeOutAndFlyTest, TwelveStarsArriveOneByOneThenTheBurstEnds) {
    int arrived = 0;
    int ended = 0;
    // Starts at -1, a value that arrived can't take, so an end callback that never ran can't be
    // mistaken for one that ran with no arrivals.
    int arrivedAtEnd = -1;
    ExplodeOutAndFlyGroup* copy = effect->ExplodeOutAndFly(
        0, 12, from, to, [&] { ++arrived; },
        [&] {
            ++ended;
            arrivedAtEnd = arrived;
        });
    ASSERT_NE(copy, nullptr);
    ph::Node* copyNode = copy->GetNode();
    EXPECT_EQ(copyNode->Parent(), groups) << "made beside the template";
    EXPECT_TRUE(copyNode->ActiveSelf());
    EXPECT_FLOAT_EQ(copyNode->Position().x, 3);
    EXPECT_FLOAT_EQ(copyNode->Position().y, 4);
    // The count covers the whole burst from the start, although only the first star has been
    // spawned at this point.
    EXPECT_EQ(copy->flyingCount, 12);

    // The first star spawns at once and shows its burst effect.
    ASSERT_EQ(copyNode->ChildCount(), 1u);
    ph::Node* first = copyNode->Child(0);
    EXPECT_TRUE(first->Find("Burst")->ActiveSelf());
    EXPECT_FALSE(first->Find("Trail")->ActiveSelf());

    // During its pause (the burst takes 0.3 s, the pause 0.1 s) it rests
    // around the world origin, within the radius and angle ranges.
    Frames(21);
    // After 21 frames, 0.35 s have passed, which falls between the end of the burst at 0.3 s and
    // the end of the pause at 0.4 s. Angles from 0 to 90 degrees keep x and y at zero or above,
    // and the distance lies between 1 and 2. The small tolerance absorbs rounding.
    const ph::Vec3 out = first->Position();
    const float r = std::hypot(out.x, out.y);
    EXPECT_GE(r, 1 - 1e-3f);
    EXPECT_LE(r, 2 + 1e-3f);
    EXPECT_GE(out.x, -1e-3f);
    EXPECT_GE(out.y, -1e-3f);
    EXPECT_FLOAT_EQ(out.z, 0);
    EXPECT_FALSE(first->Find("Trail")->ActiveSelf());
    // This brings the total to 27 frames, or 0.45 s, just past the 0.4 s at which the first star's
    // burst and pause are over.
    Frames(6);  // then it flies
    EXPECT_TRUE(first->Find("Trail")->ActiveSelf());

    std::vector<int> arrivals;
    // The limit of 600 frames is 10 s of game time, far more than the burst needs, so reaching it
    // means that a star got stuck.
    const bool done = FramesUntil(
        [&] {
            if (arrivals.empty() || arrivals.back() != arrived) arrivals.push_back(arrived);
            return ended > 0;
        },
        600);
    ASSERT_TRUE(done) << arrived << " of 12 arrived";
    EXPECT_EQ(arrived, 12);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(arrivedAtEnd, 12) << "the end comes after the last arrival";

    // The copy goes at the end of that frame, with its stars; the template stays.
    Frames(1);
    EXPECT_EQ(groups->ChildCount(), 1u);
    EXPECT_EQ(groups->Child(0), effect->groups[0]->GetNode());
    // Another half second shows that no callback fires late, and gives the target time to finish
    // its 0.1 s pulse before its scale is checked.
    Frames(30);
    EXPECT_EQ(arrived, 12);
    EXPECT_EQ(ended, 1);
    // The target pulsed and came back to its size.
    EXPECT_FALSE(ph::Tweens::IsTweening(to));
    EXPECT_FLOAT_EQ(to->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(to->LocalScale().z, 1);
}

TEST_F(ExplodeOutAndFlyTest, EachStarLandsOnTheTargetAtFullSize) {
    ExplodeOutAndFlyGroup* copy = effect->ExplodeOutAndFly(0, 3, from, to, {}, {});
    ASSERT_NE(copy, nullptr);
    // The group hides each star as it arrives, just before it reports it.
    std::vector<ph::Node*> landed;
    // The callback is replaced after the burst has begun, which works because no star arrives
    // during the call itself and the group uses the callback it holds at arrival. The lambda
    // captures local variables by reference, so they must outlive the frames run below.
    copy->onFlyTo = [&] {
        for (std::size_t i = 0; i < copy->GetNode()->ChildCount(); ++i) {
            ph::Node* star = copy->GetNode()->Child(i);
            // An inactive child is a star that has landed. Earlier arrivals stay in the group as
            // hidden children, so those already listed are skipped and each star is checked once,
            // at the moment it arrives.
            if (star->ActiveSelf() || std::find(landed.begin(), landed.end(), star) != landed.end())
                continue;
            landed.push_back(star);
            EXPECT_NEAR(star->Position().x, -2, 1e-4f);
            EXPECT_NEAR(star->Position().y, 7, 1e-4f);
            EXPECT_FLOAT_EQ(star->LocalScale().x, 1) << "grown from 0.5 during the flight";
        }
    };
    FramesUntil([&] { return landed.size() == 3; }, 600);
    EXPECT_EQ(landed.size(), 3u);
}

TEST_F(ExplodeOutAndFlyTest, BurstsOfNothingAndUnknownGroupsEndCleanly) {
    int ended = 0;
    // A burst of zero stars still makes a copy and returns it, but the end callback runs before
    // the call returns. The copy is gone after the next frame, so its pointer must not be kept.
    EXPECT_NE(effect->ExplodeOutAndFly(0, 0, from, to, {}, [&] { ++ended; }), nullptr);
    EXPECT_EQ(ended, 1) << "nothing to fly: the end is reported at once";
    Frames(1);
    EXPECT_EQ(groups->ChildCount(), 1u);

    // One group exists, so index 1 is just past the end and -1 just before the start. Both return
    // null without calling the end callback, and a caller that waits for the end must check the
    // result.
    EXPECT_EQ(effect->ExplodeOutAndFly(1, 5, from, to, {}, [&] { ++ended; }), nullptr);
    EXPECT_EQ(effect->ExplodeOutAndFly(-1, 5, from, to, {}, [&] { ++ended; }), nullptr);
    EXPECT_EQ(ended, 1);
}

TEST_F(ExplodeOutAndFlyTest, ClosingTheWindowMidFlightLeavesNothingRunning) {
    int arrived = 0;
    effect->ExplodeOutAndFly(0, 12, from, to, [&] { ++arrived; }, {});
    // After 20 frames, a third of a second, no star can have arrived: burst, pause and flight take
    // at least 0.7 s together. A count of zero at the end therefore means that the arrivals were
    // really stopped.
    Frames(20);
    // The start point, the target and the copied group all sit under home, so the running
    // animations lose both their stars and their destination at once.
    ph::Engine::GetScene().Destroy(home);
    Frames(2);
    EXPECT_EQ(ph::Engine::GetScene().Find("Home"), nullptr);
    // Two more seconds run well past the time when the first stars would have landed, so an
    // animation left behind would show up as an arrival.
    Frames(120);
    EXPECT_EQ(arrived, 0);
}

}  // namespace
