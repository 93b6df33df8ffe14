// Bodies come and go with their components: removing or switching the
// Rigidbody leaves a static collider, removing the Collider takes the object
// out of physics, and a node switched off leaves and comes back as it was.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

class BodyLifecycleTest : public PhysicsFixture {};

TEST_F(BodyLifecycleTest, WithoutItsRigidbodyAnObjectStaysAsAStaticCollider) {
    struct Case {
        const char* name;
        void (*remove)(Rigidbody& rb);
    };
    const Case cases[] = {
        {"destroyed", [](Rigidbody& rb) { Engine::GetScene().Destroy(&rb); }},
        {"disabled", [](Rigidbody& rb) { rb.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset engine, so the shelf and crate of the case before cannot
        // disturb this one.
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Node* shelf = Make("Shelf", {0, 5, 0}, ColliderShape::Box({3, 0.5f, 3}));
        Frames(10);
        // Ten frames in, the shelf has fallen only about 0.15, so it is still in the air and
        // moving when its Rigidbody goes.
        c.remove(BodyOf(shelf));
        Frames(1);
        const Vec3 stopped = shelf->Position();
        EXPECT_LT(stopped.y, 5);
        EXPECT_TRUE(ColliderOf(shelf).InWorld());
        EXPECT_EQ(ColliderOf(shelf).AttachedRigidbody(), nullptr);

        Node* crate = Cube("Crate", {0, stopped.y + 2, 0});
        Seconds(2);
        EXPECT_EQ(shelf->Position(), stopped) << "no longer falls";
        // Half the shelf's thickness (0.25) plus half the crate's height (0.5) separate the two
        // centres when the crate lies on top.
        EXPECT_NEAR(crate->Position().y, stopped.y + 0.25f + 0.5f, 0.02f)
            << "and things rest on it";
    }
}

TEST_F(BodyLifecycleTest, ARigidbodyComingBackMakesItMoveAgainWithItsOldVelocity) {
    Node* node = Make("Drifter", {0, 20, 0}, ColliderShape::Sphere(0.5f));
    Rigidbody& rb = BodyOf(node);
    rb.SetUseGravity(false);
    rb.SetVelocity({2, 0, 0});
    Frames(30);
    rb.SetEnabled(false);
    Frames(30);
    const float x = node->Position().x;
    // 30 frames are half a second, which at 2 units a second gives x = 1. The 30 frames spent
    // disabled must add nothing.
    EXPECT_NEAR(x, 1, 1e-3f);
    rb.SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(node->Position().x, x + 1, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, 2, 1e-4f);
}

TEST_F(BodyLifecycleTest, WithoutItsColliderAnObjectLeavesPhysics) {
    Node* floor = Floor();
    Node* platform = Make("Platform", {0, 0.5f, 0}, ColliderShape::Box({4, 1, 4}));
    Node* crate = Cube("Crate", {0, 1.5f, 0});
    Seconds(1);
    // The platform's top is at 1, so a crate resting on it has its centre at 1.5.
    ASSERT_NEAR(crate->Position().y, 1.5f, 0.02f);

    Engine::GetScene().Destroy(&ColliderOf(platform));
    Frames(1);
    EXPECT_FALSE(BodyOf(platform).HasBody());
    // The ray comes down inside the platform's footprint (2 each way) but outside the crate's (0.5
    // each way). It would meet the platform first if that were still in the world.
    const auto hit = PhysicsWorld::Raycast({1.5f, 10, 1.5f}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node, floor);
    Seconds(1);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f)
        << "the crate fell through the platform onto the floor";
    EXPECT_NEAR(platform->Position().y, 0.5f, 0.02f) << "a Rigidbody alone neither falls nor moves";
}

TEST_F(BodyLifecycleTest, ARigidbodyAddedToAStaticColliderMakesItFall) {
    Node* node = Cube("Crate", {0, 5, 0}, Body::Static);
    Frames(10);
    EXPECT_FLOAT_EQ(node->Position().y, 5);
    node->AddComponent<Rigidbody>();
    Seconds(0.5f);
    // Half a second of free fall is about 1.27 units, which puts the crate near 3.73.
    EXPECT_LT(node->Position().y, 4);
}

TEST_F(BodyLifecycleTest, ASwitchedOffNodeLeavesAndComesBackWithItsMotion) {
    Node* node = Make("Ball", {0, 20, 0}, ColliderShape::Sphere(0.5f));
    Rigidbody& rb = BodyOf(node);
    rb.SetUseGravity(false);
    rb.SetVelocity({0, 0, 3});
    Frames(20);
    node->SetActive(false);
    // No frame runs between the switch and this check, so the body has to leave at once, not at
    // the next step.
    EXPECT_EQ(PhysicsWorld::BodyCount(), 0u);
    // After 20 frames at 3 units a second the ball is at z = 1, right under this ray.
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 30, 1}, {0, -1, 0}).has_value());
    Frames(20);
    node->SetActive(true);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1u);
    Frames(20);
    EXPECT_NEAR(node->Position().z, 2, 1e-3f) << "40 frames of motion at 3 units a second";
}

TEST_F(BodyLifecycleTest, KinematicSwitchStopsAndReleasesABody) {
    Node* node = Cube("Crate", {0, 10, 0});
    Rigidbody& rb = BodyOf(node);
    Frames(10);
    // The crate is already falling at about 1.6 units a second here, so the switch has to cancel
    // real motion.
    rb.SetIsKinematic(true);
    const float y = node->Position().y;
    Seconds(1);
    EXPECT_FLOAT_EQ(node->Position().y, y);
    rb.SetIsKinematic(false);
    Seconds(0.5f);
    EXPECT_LT(node->Position().y, y - 0.5f);
}

TEST_F(BodyLifecycleTest, ASecondColliderOnABodyIsRefused) {
    Node* node = Cube("Crate", {0, 10, 0});
    auto* second = node->AddComponent<Collider>(ColliderShape::Sphere(2));
    EXPECT_FALSE(second->InWorld());
    ASSERT_EQ(errors.size(), 1u);
    // The error has to point to the compound shape, the way to give one body several shapes.
    EXPECT_NE(errors[0].find("compound"), std::string::npos);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1u);
}

TEST_F(BodyLifecycleTest, AShapeChangedAtRunTimeIsUsedAndABadOneRefused) {
    Floor();
    Node* node = Cube("Crate", {0, 0.5f, 0});
    Seconds(1);
    // The new box is 3 high around a centre at 0.5, so it starts 1 unit deep in the floor and has
    // to be pushed up until its centre is at 1.5.
    ASSERT_TRUE(ColliderOf(node).SetShape(ColliderShape::Box({1, 3, 1})).Ok());
    Seconds(1);
    EXPECT_NEAR(node->Position().y, 1.5f, 0.05f) << "the taller box stands on the floor";
    const auto refused = ColliderOf(node).SetShape(ColliderShape::Sphere(-1));
    EXPECT_FALSE(refused.Ok());
    // A refused shape leaves the one before it in use.
    EXPECT_EQ(ColliderOf(node).Shape().kind, ShapeKind::Box);
}

}  // namespace
}  // namespace ph::test
