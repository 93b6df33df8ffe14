// Sleeping: a settled heap goes to sleep and stays put; game code can put a
// body to sleep and wake it.
#include "PhysicsFixture.h"

#include "engine/core/Random.h"

namespace ph::test {
namespace {

// Lets bodies come to rest under the fixed frame step, then checks that they sleep, hold still,
// and wake when something disturbs them or their support. Tray and Shape supply the large mixed
// heap, while the other tests use a few cubes and a ball whose contacts can be worked out by hand.
// Where a test is about waking, it first asserts or expects that the body is asleep, because
// otherwise an ordinary awake body would pass as well.
class SleepTest : public PhysicsFixture {
protected:
    // A floor with four walls, 10.8 wide inside.
    static void Tray() {
        Floor();
        // Each wall is 1 thick and centred half a unit further out, so its inner face lies exactly
        // at 5.4. The length of 2 * 5.4 + 2 = 12.8 also closes the corners.
        const float half = 5.4f;
        Make("WallL", {-half - 0.5f, 2, 0}, ColliderShape::Box({1, 4, 2 * half + 2}), Body::Static);
        Make("WallR", {half + 0.5f, 2, 0}, ColliderShape::Box({1, 4, 2 * half + 2}), Body::Static);
        Make("WallB", {0, 2, -half - 0.5f}, ColliderShape::Box({2 * half + 2, 4, 1}), Body::Static);
        Make("WallF", {0, 2, half + 0.5f}, ColliderShape::Box({2 * half + 2, 4, 1}), Body::Static);
    }

    static ColliderShape Shape(int i, RandomGenerator& random) {
        // Every item draws its size first and hulls draw 24 points more, so adding or reordering a
        // draw changes all later items of the heap.
        const float size = random.Range(0.6f, 1.8f);
        switch (i % 5) {
            case 0:
                return ColliderShape::Box({size, size * 0.7f, size * 0.5f});
            case 1:
                return ColliderShape::Sphere(size * 0.5f);
            case 2:
                return ColliderShape::Capsule(size * 0.25f, size, Axis::X);
            case 3: {
                std::vector<Vec3> points;
                // Points on a sphere of diameter `size`, giving an irregular rounded hull.
                for (int p = 0; p < 24; ++p) points.push_back(random.OnUnitSphere() * size * 0.5f);
                return ColliderShape::ConvexHull(points);
            }
            default:
                // The ball reaches 0.4 + 0.25 = 0.65 of `size` from the centre, past the bar's end
                // at 0.5, which makes the item lopsided.
                return ColliderShape::Compound(
                    {{ColliderShape::Box({size, size * 0.3f, size * 0.3f}), {0, 0, 0}},
                     {ColliderShape::Sphere(size * 0.25f), {size * 0.4f, 0, 0}}});
        }
    }
};

TEST_F(SleepTest, ASettledHeapGoesToSleepAndStaysPut) {
    Tray();
    // A fixed seed, so each run drops the same heap.
    RandomGenerator random(7);
    std::vector<Node*> items;
    for (int i = 0; i < 48; ++i) {
        // A grid of 4 by 4 in three layers, relying on integer division. Item 21 gets column 1,
        // row 1, layer 1, which is (-1.4, 4, -1.4).
        const Vec3 at(-4 + (i % 4) * 2.6f, 2 + (i / 16) * 2.0f, -4 + ((i / 4) % 4) * 2.6f);
        items.push_back(Make("Item" + std::to_string(i), at, Shape(i, random)));
        items.back()->SetEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
        // Thrown down at 25 a second, about 0.42 per step, so the landing is hard; the height
        // check below catches items driven through the floor.
        BodyOf(items.back()).SetVelocity({0, -25, 0});
    }
    Seconds(8);
    // The floor and walls have no Rigidbody, so the count concerns the items alone.
    EXPECT_EQ(PhysicsWorld::AwakeBodyCount(), 0u);
    std::vector<Mat4> placements;
    for (Node* item : items) {
        EXPECT_TRUE(BodyOf(item).IsSleeping()) << item->Name();
        EXPECT_GT(item->Position().y, 0) << item->Name() << " stayed in the tray";
        EXPECT_LT(std::abs(item->Position().x), 5.4f) << item->Name();
        placements.push_back(item->LocalToWorld());
    }
    Seconds(2);
    // Compared exactly, without tolerance: a sleeping body may not creep at all.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->LocalToWorld(), placements[i]);
}

TEST_F(SleepTest, GameCodeCanPutABodyToSleepAndWakeIt) {
    Node* crate = Cube("Crate", {0, 10, 0});
    Frames(5);
    // The crate is in mid-fall here, so Sleep has to stop a moving body and clear its velocity.
    BodyOf(crate).Sleep();
    EXPECT_TRUE(BodyOf(crate).IsSleeping());
    const float y = crate->Position().y;
    Seconds(1);
    EXPECT_FLOAT_EQ(crate->Position().y, y) << "a sleeping body does not fall";
    EXPECT_EQ(BodyOf(crate).Velocity(), Vec3(0));

    BodyOf(crate).WakeUp();
    Seconds(0.5f);
    EXPECT_LT(crate->Position().y, y - 1);
}

TEST_F(SleepTest, ABodyRestingOnASleepingHeapWakesItWhenHit) {
    Floor();
    Node* bottom = Cube("Bottom", {0, 0.5f, 0});
    Seconds(2);
    ASSERT_TRUE(BodyOf(bottom).IsSleeping());
    Node* ball = Make("Ball", {0.3f, 4, 0}, ColliderShape::Sphere(0.5f));
    // The gap to the crate's top is 3.5 - 1 = 2.5, crossed in about 8 frames at this speed, well
    // within the 20 stepped.
    BodyOf(ball).SetVelocity({0, -20, 0});
    Frames(20);
    EXPECT_FALSE(BodyOf(bottom).IsSleeping());
    EXPECT_GT(ball->Position().y, 1.2f) << "it landed on the crate, not in it";
}

TEST_F(SleepTest, PartOfAHeapSleepsWhileAnotherPartStillMoves) {
    Floor();
    std::vector<Node*> pile;
    // Centres at 0.5, 1.5, 2.5 and 3.5, so the ball at height 2.5 is level with pile[2].
    for (int i = 0; i < 4; ++i) pile.push_back(Cube("Pile" + std::to_string(i), {0, 0.5f + i, 0}));
    // A drifting ball, touching nothing for now.
    Node* ball = Make("Ball", {8, 2.5f, 0}, ColliderShape::Sphere(0.5f));
    BodyOf(ball).SetUseGravity(false);
    Seconds(2);
    // At 3 a second the ball is near x = 5 after one second, still clear of the pile. It touches
    // at x = 1, after about 2.3 of the 2.5 seconds it is given in all.
    BodyOf(ball).SetVelocity({-3, 0, 0});
    Seconds(1);
    ASSERT_FALSE(BodyOf(ball).IsSleeping());
    for (Node* crate : pile)
        EXPECT_TRUE(BodyOf(crate).IsSleeping()) << crate->Name() << " rests while the ball moves";

    // The ball reaches the pile and knocks the crate it hits.
    Seconds(1.5f);
    EXPECT_LT(pile[2]->Position().x, -0.1f);
}

// Ways of taking away the crate a sleeping crate rests on.
struct TakingAway {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the scene through Engine.
    void (*take)(Node* bottom);
};

TEST_F(SleepTest, WhatRestsOnASleepingSupportFallsWhenTheSupportGoes) {
    const TakingAway cases[] = {
        {"destroyed", [](Node* bottom) { Engine::GetScene().DestroyImmediate(bottom); }},
        {"deactivated", [](Node* bottom) { bottom->SetActive(false); }},
        {"collider removed", [](Node* bottom) { Engine::GetScene().Destroy(&ColliderOf(bottom)); }},
        {"made a trigger", [](Node* bottom) { ColliderOf(bottom).SetIsTrigger(true); }},
        {"teleported away",
         [](Node* bottom) {
             bottom->SetPosition({10, 0.5f, 0});
         }},
        {"pushed away",
         [](Node* bottom) {
             // Only the velocity changes here, so setting it must wake the sleeping bottom crate
             // before the top one can lose its support.
             BodyOf(bottom).SetVelocity({6, 0, 0});
         }},
        {"lifted away",
         [](Node* bottom) {
             BodyOf(bottom).SetUseGravity(false);
             BodyOf(bottom).SetVelocity({0, 0, 8});
         }},
    };
    for (const TakingAway& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Set again after the reset, as in the fixture's SetUp, so that 120 frames remain two
        // seconds of physics.
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Floor();
        Node* bottom = Make("Bottom", {0, 0.5f, 0}, ColliderShape::Box({1, 1, 1}));
        Node* top = Make("Top", {0, 1.5f, 0}, ColliderShape::Box({0.9f, 1, 0.9f}));
        Seconds(2);
        ASSERT_TRUE(BodyOf(bottom).IsSleeping());
        // The top crate has to be asleep before its support goes, or its fall would say nothing
        // about waking.
        ASSERT_TRUE(BodyOf(top).IsSleeping());
        c.take(bottom);
        Seconds(1.5f);
        // Half its height of 1 above the floor; it started at 1.5, so a crate left asleep in the
        // air fails.
        EXPECT_NEAR(top->Position().y, 0.5f, 0.05f) << "it fell to the floor";
    }
}

}  // namespace
}  // namespace ph::test
