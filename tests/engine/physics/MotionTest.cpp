// Bodies under gravity, velocity and time, and the keeping in step of bodies
// and nodes when game code moves things.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

class MotionTest : public PhysicsFixture {};

// The distance fallen after n fixed steps of semi-implicit Euler, the
// integrator Bullet uses: velocity first, then position.
float Fallen(float gravity, float step, int steps) {
    // After step k the speed is gravity * step * k, and that step adds speed * step to the
    // distance. The sum of 1 to n is n(n + 1) / 2. For 9.81 and 60 steps of 1/60 this gives about
    // 4.987, against 4.905 for the continuous formula, so the difference is far above the
    // tolerance of the test.
    return gravity * step * step * steps * (steps + 1) / 2;
}

struct FallCase {
    const char* name;
    float gravityScale;
    float fixedStep;
    int frames;
    // The time covered by the frames divided by the fixed step: 60 frames at 60 Hz are one second,
    // which holds 50 steps of 0.02. 30 frames are half a second, which holds 60 steps of 1/120.
    int expectedSteps;
};

TEST_F(MotionTest, FallsTheDistanceOfTheFixedStepsRun) {
    const FallCase cases[] = {
        {"one step per frame", 1, Step, 60, 60},
        {"doubled gravity", 2, Step, 45, 45},
        {"50 Hz steps under 60 Hz frames", 1, 0.02f, 60, 50},
        {"two steps per frame", 1, 1.0f / 120, 30, 60},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(c.fixedStep);
        // Set before the ball is made, so that it falls under the scaled gravity from its first
        // step.
        PhysicsWorld::ScaleGravity(c.gravityScale);
        Node* ball = Make("Ball", {0, 100, 0}, ColliderShape::Sphere(0.5f));
        Frames(c.frames);
        const float g = 9.81f * c.gravityScale;
        EXPECT_NEAR(ball->Position().y, 100 - Fallen(g, c.fixedStep, c.expectedSteps), 2e-3f);
        // Speed grows by g * step on each step, so doubled gravity over 45 steps of 1/60 ends at
        // about 14.7 downwards.
        EXPECT_NEAR(BodyOf(ball).Velocity().y, -g * c.fixedStep * c.expectedSteps, 1e-3f);
        EXPECT_FLOAT_EQ(ball->Position().x, 0);
    }
}

TEST_F(MotionTest, TimeScaleZeroStopsBodiesAndKeepsTheirVelocity) {
    Node* ball = Make("Ball", {0, 50, 0}, ColliderShape::Sphere(0.5f));
    BodyOf(ball).SetVelocity({2, 0, 0});
    Frames(10);
    const Vec3 position = ball->Position();
    const Vec3 velocity = BodyOf(ball).Velocity();

    Time::SetTimeScale(0);
    Frames(120);
    // Compared exactly, because a paused world must run no step at all, not merely a small one.
    EXPECT_EQ(ball->Position(), position);
    EXPECT_EQ(BodyOf(ball).Velocity(), velocity);
    EXPECT_FALSE(BodyOf(ball).IsSleeping()) << "a pause is not rest";

    // Half speed runs every other step: 20 frames are 10 steps.
    Time::SetTimeScale(0.5f);
    Frames(20);
    // Ten steps of 1/60 at 2 units a second add a third of a unit.
    EXPECT_NEAR(ball->Position().x, position.x + 2 * 10 * Step, 1e-4f);
}

TEST_F(MotionTest, VelocitySetByGameCodeIsApplied) {
    struct Case {
        const char* name;
        // When true, the velocity is set while the node has no collider and so no body to take it.
        // The Rigidbody has to hold it until the collider arrives.
        bool setBeforeTheColliderExists;
    };
    for (const Case c :
         {Case{"on a body in the world", false}, Case{"kept until the collider comes", true}}) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Node* node = GetScene().CreateNode("Mover");
        auto* rb = node->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        if (c.setBeforeTheColliderExists) rb->SetVelocity({3, 0, -1});
        node->AddComponent<Collider>(ColliderShape::Box(Vec3(1)));
        if (!c.setBeforeTheColliderExists) rb->SetVelocity({3, 0, -1});
        Frames(60);
        EXPECT_NEAR(node->Position().x, 3, 1e-3f);
        EXPECT_NEAR(node->Position().z, -1, 1e-3f);
        EXPECT_NEAR(rb->Velocity().x, 3, 1e-4f);
    }
}

TEST_F(MotionTest, GravitySwitchTakesEffectEvenOnASleepingBody) {
    Node* held = Make("Held", {0, 10, 0}, ColliderShape::Box(Vec3(1)));
    Rigidbody& rb = BodyOf(held);
    rb.SetUseGravity(false);
    // Without gravity or velocity the box has nothing to move it, so it falls asleep in mid-air.
    Seconds(3);
    EXPECT_FLOAT_EQ(held->Position().y, 10);
    ASSERT_TRUE(rb.IsSleeping()) << "still in the air for seconds, it sleeps";

    rb.SetUseGravity(true);
    Seconds(0.5f);
    // Half a second of fall is about 1.27 units, which is only reached if the switch itself wakes
    // the body.
    EXPECT_LT(held->Position().y, 9);

    rb.SetUseGravity(false);
    // Turning gravity off does not take away the speed already gained, so it is cleared before
    // checking that the box hangs still.
    rb.SetVelocity({0, 0, 0});
    const float y = held->Position().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(held->Position().y, y);
}

TEST_F(MotionTest, GravityChangedWhileABodySleepsPullsItOnceWoken) {
    Floor();
    Node* crate = Cube("Crate", {0, 0.5f, 0});
    Seconds(2);
    ASSERT_TRUE(BodyOf(crate).IsSleeping());
    PhysicsWorld::SetGravity({8, -9.81f, 0});
    // The test wakes the crate itself; what it checks is which gravity acts afterwards.
    BodyOf(crate).WakeUp();
    Seconds(1);
    EXPECT_GT(crate->Position().x, 1)
        << "it slides with the new gravity, not the one it fell asleep under";
}

TEST_F(MotionTest, ATeleportByGameCodeIsPickedUp) {
    struct Case {
        const char* name;
        // Every move must leave the crate at x = 6, z = -2 and about 3 up, so that one set of
        // checks fits all the cases.
        void (*move)(Node* crate, Node* elsewhere);
    };
    const Case cases[] = {
        {"position set",
         [](Node* crate, Node*) {
             crate->SetPosition({6, 3, -2});
         }},
        {"reparented keeping its local place",
         [](Node* crate, Node* elsewhere) {
             crate->SetLocalPosition({0, 3, 0});
             // With false the local position is kept, so (0, 3, 0) under a parent at (6, 0, -2)
             // becomes (6, 3, -2) in the world.
             crate->SetParent(elsewhere, false);
         }},
        {"parent moved",
         [](Node* crate, Node* elsewhere) {
             crate->SetParent(elsewhere, true);  // same place in the world: no move
             // The crate at (0, 0.5, 0) sits at offset (-6, 0.5, 2) from its parent, so the
             // parent's new place carries it to (6, 3, -2).
             elsewhere->SetPosition({12, 2.5f, -4});
         }},
        {"grandparent moved",
         [](Node* crate, Node* elsewhere) {
             Node* middle = crate->GetScene().CreateNode("Middle", elsewhere);
             crate->SetParent(middle, true);
             // The same offset now hangs two levels down, and the crate ends at (6, 3.5, -2).
             elsewhere->SetPosition({12, 3, -4});
         }},
        // The crate is already waiting for its new placement when the
        // parent moves too; both moves must arrive.
        {"moved, then its parent moved in the same frame",
         [](Node* crate, Node* elsewhere) {
             crate->SetParent(elsewhere, true);
             crate->SetPosition({0, 3, 0});
             // The crate's own move makes its offset (-6, 3, 2), and the parent's move then brings
             // it to (6, 3, -2). Losing either one would leave the height or the x wrong.
             elsewhere->SetPosition({12, 0, -4});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Floor();
        Node* elsewhere = GetScene().CreateNode("Elsewhere");
        elsewhere->SetPosition({6, 0, -2});
        Node* crate = Cube("Crate", {0, 0.5f, 0});
        Seconds(2);
        // The crate must be asleep first, so that the case also proves that the move wakes it.
        ASSERT_TRUE(BodyOf(crate).IsSleeping());

        c.move(crate, elsewhere);
        Frames(1);
        EXPECT_NEAR(crate->Position().x, 6, 1e-4f);
        EXPECT_NEAR(crate->Position().z, -2, 1e-4f);
        // One step of falling takes only about 0.003 off the height, so the limit leaves ample
        // room.
        EXPECT_GT(crate->Position().y, 2.9f) << "it starts from where it was put";
        Seconds(2);
        EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "and falls from there";
        EXPECT_NEAR(crate->Position().x, 6, 0.02f);
    }
}

TEST_F(MotionTest, AStaticColliderFollowsItsNodeAndWakesWhatRestsOnIt) {
    Node* floor = Floor();
    Node* crate = Cube("Crate", {0, 0.5f, 0});
    Seconds(2);
    ASSERT_TRUE(BodyOf(crate).IsSleeping());

    floor->SetPosition(floor->Position() - Vec3(0, 2, 0));
    Seconds(2);
    // The floor's top drops from 0 to -2, and the crate's centre rests half a unit above it.
    EXPECT_NEAR(crate->Position().y, -1.5f, 0.02f) << "it fell onto the lowered floor";

    floor->SetPosition({100, 0, 0});
    Seconds(1);
    // From -1.5, one second of free fall reaches about -6.5.
    EXPECT_LT(crate->Position().y, -5) << "the floor moved out from under it";
    ASSERT_TRUE(PhysicsWorld::Raycast({100, 10, 0}, {0, -1, 0}).has_value());
    EXPECT_EQ(PhysicsWorld::Raycast({100, 10, 0}, {0, -1, 0})->node, floor);
}

TEST_F(MotionTest, AKinematicBodyFollowsItsNodeAndPushesDynamicOnes) {
    Floor();
    Node* pusher = Make("Pusher", {-3, 0.5f, 0}, ColliderShape::Box({1, 1, 3}), Body::Kinematic);
    Node* crate = Cube("Crate", {0, 0.5f, 0});
    Seconds(1);
    for (int i = 0; i < 120; ++i) {
        // 4 * Step per frame is 4 units a second, so 120 frames carry the pusher 8 units, from -3
        // to 5.
        pusher->SetPosition(pusher->Position() + Vec3(4 * Step, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher->Position().x, 5, 1e-4f) << "physics never moves a kinematic body";
    // The pusher's front face ends at 5.5, so the crate's centre must be beyond that.
    EXPECT_GT(crate->Position().x, 5.5f) << "the crate was pushed ahead of it";
}

TEST_F(MotionTest, NodeScaleScalesTheShapeUnlessSwitchedOff) {
    Floor();
    Node* scaled = Cube("Scaled", {0, 3, 0});
    scaled->SetLocalScale(Vec3(2));
    Node* unscaled = Cube("Unscaled", {4, 3, 0});
    unscaled->SetLocalScale(Vec3(2));
    ColliderOf(unscaled).SetUseNodeScale(false);
    Seconds(2);
    // Doubled, the unit cube is 2 high and rests with its centre at 1. The one that ignores its
    // node's scale keeps its size and rests at 0.5.
    EXPECT_NEAR(scaled->Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(unscaled->Position().y, 0.5f, 0.02f);

    // A rescale while it rests is picked up too.
    scaled->SetLocalScale(Vec3(1));
    Seconds(1.5f);
    EXPECT_NEAR(scaled->Position().y, 0.5f, 0.02f);
}

TEST_F(MotionTest, ConstraintsHoldTheirAxes) {
    Node* node = Make("Spinner", {0, 20, 0}, ColliderShape::Box(Vec3(1)));
    Rigidbody& rb = BodyOf(node);
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The upward 5 is set after the axis is frozen and must have no effect, nor may gravity pull
    // the box down. Only the motion along x is free.
    rb.SetVelocity({1, 5, 0});
    rb.SetAngularVelocity({0, 3, 0});
    Seconds(1);
    EXPECT_NEAR(node->Position().y, 20, 1e-4f);
    EXPECT_NEAR(node->Position().x, 1, 1e-3f);
    EXPECT_NEAR(glm::angle(node->Rotation()), 0, 1e-4f);
}

TEST_F(MotionTest, ABodyTurnsAboutItsCentreOfVolume) {
    // A box whose shape sits off the node's origin, spun in the air: its
    // centre stays put and the node's origin circles round it.
    Node* node = Make("Offset", {0, 20, 0}, ColliderShape::Box(Vec3(1), {2, 0, 0}));
    Rigidbody& rb = BodyOf(node);
    rb.SetUseGravity(false);
    // With no angular drag, pi radians a second for one second is exactly half a turn.
    rb.SetAngularDrag(0);
    rb.SetAngularVelocity({0, glm::pi<float>(), 0});
    Seconds(1);
    // (2, 0, 0) in the node's space is the centre of the shape, which must stay at x = 2 in the
    // world.
    EXPECT_NEAR(node->TransformPoint({2, 0, 0}).x, 2, 0.01f);
    // The origin starts 2 to the left of that centre, at 0, and half a turn takes it 2 to the
    // right, to 4.
    EXPECT_NEAR(node->Position().x, 4, 0.02f) << "half a turn about the shape's centre";
}

TEST_F(MotionTest, ForcesAreReadByTheirMode) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, mass 2, push of 6 along x
    };
    // With Step at 1/60 the four speeds are 0.05, 0.1, 3 and 6. They all differ, so a mode read as
    // another one cannot pass.
    const Case cases[] = {
        {ForceMode::Force, 6 / 2.0f * Step},
        {ForceMode::Acceleration, 6 * Step},
        {ForceMode::Impulse, 6 / 2.0f},
        {ForceMode::VelocityChange, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Node* node = Make("Puck", {0, 10, 0}, ColliderShape::Sphere(0.5f));
        Rigidbody& rb = BodyOf(node);
        // A mass other than 1 is needed to tell Force from Acceleration and Impulse from
        // VelocityChange.
        rb.SetMass(2);
        rb.SetUseGravity(false);
        rb.AddForce({6, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb.Velocity().x, c.expectedSpeed, 1e-4f);
        Frames(1);
        EXPECT_NEAR(rb.Velocity().x, c.expectedSpeed, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(MotionTest, DragSlowsABodyBySecondsNotBySteps) {
    for (const float fixedStep : {1.0f / 60, 1.0f / 120, 0.02f}) {
        SCOPED_TRACE(fixedStep);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(fixedStep);
        Node* node = Make("Puck", {0, 10, 0}, ColliderShape::Sphere(0.5f));
        Rigidbody& rb = BodyOf(node);
        rb.SetUseGravity(false);
        rb.SetDrag(1);
        rb.SetVelocity({4, 0, 0});
        Seconds(1);
        // Drag 1 over one second leaves a factor of e^-1, so 4 becomes about 1.47 whether the
        // second is cut into 60, 120 or 50 steps.
        EXPECT_NEAR(rb.Velocity().x, 4 * std::exp(-1.0f), 0.02f);
    }
}

TEST_F(MotionTest, LayersThatDoNotCollidePassThroughEachOther) {
    struct Case {
        const char* name;
        int crateLayer;
        // Says when the pair 0 and 4 is ignored, before any body exists or after the crate has
        // come to rest. It is ignored in every case, so only the crate's layer decides whether it
        // falls.
        bool setBeforeBodiesExist;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"same layer", 0, false, false},
        {"ignored pair, set first", 4, true, true},
        {"ignored pair, set while resting", 4, false, true},
        {"other layer, not ignored", 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        if (c.setBeforeBodiesExist) PhysicsWorld::SetLayersCollide(0, 4, false);
        Floor();
        Node* crate = GetScene().CreateNode("Crate");
        // The crate is put together by hand so that its layer is set before its collider is added.
        crate->SetLayer(c.crateLayer);
        crate->SetPosition({0, 0.5f, 0});
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<Collider>(ColliderShape::Box(Vec3(1)));
        Seconds(1);
        // The crate has been lying on the floor for a second, so a contact that already exists has
        // to be given up as well.
        if (!c.setBeforeBodiesExist) PhysicsWorld::SetLayersCollide(0, 4, false);
        // The pair was set as (0, 4) and is read back as (4, 0).
        EXPECT_FALSE(PhysicsWorld::LayersCollide(4, 0) && c.fallsThrough)
            << "the matrix is symmetric";
        Seconds(1);
        // A crate that is held up stays at 0.5, while one second of falling takes it to about
        // -4.5, so -1 separates the two clearly.
        EXPECT_EQ(crate->Position().y < -1, c.fallsThrough) << crate->Position().y;
    }
}

}  // namespace
}  // namespace ph::test
