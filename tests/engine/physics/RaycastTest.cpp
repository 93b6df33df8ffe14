// Ray casts: the nearest hit on the asked layers, triggers only on request,
// and every kind of shape met where its authored surface is.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

// Drops vertical rays onto small static scenes and compares the hit with heights worked out by
// hand from each shape's size, offset, scale and turn. Down is the path of the layer, shape and
// node move tests; the zero-input test calls PhysicsWorld::Raycast itself to control direction and
// length. Only the node move test steps a frame. Elsewhere the ray is cast straight after the
// nodes are built, so a query has to see new colliders and later transform changes without waiting
// for a physics step.
class RaycastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The base goes first because it resets the engine; the names are then given to layers 8
        // to 10 of the fresh one.
        PhysicsFixture::SetUp();
        LayerMask::SetLayerName(8, "Item");
        LayerMask::SetLayerName(9, "Floor");
        LayerMask::SetLayerName(10, "Result");
    }

    static std::optional<RaycastHit> Down(const Vec3& from, std::uint32_t mask = LayerMask::All,
                                          bool triggers = false, float distance = Unlimited) {
        // The direction has length 2 on purpose: distances must still come back in world units.
        // From y = 10 to a top at y = 4 the tests expect 6, not 3.
        return PhysicsWorld::Raycast(from, {0, -2, 0}, distance, mask, triggers);
    }
};

TEST_F(RaycastTest, HitsTheNearestColliderOnTheAskedLayers) {
    Node* floor = Floor();
    floor->SetLayer(LayerMask::NameToLayer("Floor"));
    Node* low = Make("Low", {0, 0.5f, 0}, ColliderShape::Box(Vec3(1)), Body::Static);
    Node* high = Make("High", {0, 3.5f, 0}, ColliderShape::Box(Vec3(1)), Body::Static);
    low->SetLayer(LayerMask::NameToLayer("Item"));
    high->SetLayer(LayerMask::NameToLayer("Result"));
    Node* slot = TriggerBox("Slot", {0, 6, 0}, Vec3(1));

    // A null `expected` means the ray must miss, and `distance` is then not read.
    struct Case {
        const char* name;
        std::uint32_t mask;
        bool triggers;
        float maxDistance;
        Node* expected;
        float distance;
    };
    // The tops seen from y = 10 are Slot 6.5, High 4, Low 1 and Floor 0, giving distances 3.5, 6,
    // 9 and 10. The 5.5 limit stops just short of High. Slot is the nearest of all, yet counts
    // only where triggers are asked for, and an empty mask beats that request.
    const Case cases[] = {
        {"everything", LayerMask::All, false, Unlimited, high, 6},
        {"items only", LayerMask::GetMask({"Item"}), false, Unlimited, low, 9},
        {"floor through the items", LayerMask::GetMask({"Floor"}), false, Unlimited, floor, 10},
        {"two layers, nearest of them", LayerMask::GetMask({"Floor", "Item"}), false, 100, low, 9},
        {"triggers asked for", LayerMask::All, true, Unlimited, slot, 3.5f},
        {"too short", LayerMask::All, false, 5.5f, nullptr, 0},
        {"no layer", LayerMask::None, true, Unlimited, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = Down({0, 10, 0}, c.mask, c.triggers, c.maxDistance);
        // An assertion, since a wrong miss would make the reads through `hit` below invalid.
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->node, c.expected);
        EXPECT_EQ(hit->collider, c.expected->GetComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.y, 10 - c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    }
}

TEST_F(RaycastTest, AnUnknownLayerNameIsLoggedAndLeftOut) {
    // The known name still contributes its bit, so one bad name does not empty the mask.
    EXPECT_EQ(LayerMask::GetMask({"Item", "Nope"}), LayerMask::Bit(8));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
}

TEST_F(RaycastTest, EveryShapeIsMetAtItsAuthoredSurface) {
    // The eight corners of a unit cube plus one point inside it, which must not alter the hull's
    // surface.
    const std::vector<Vec3> cubePoints{
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
        {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
        {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f},   {0.1f, 0.2f, 0.0f}};
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec3 scale;
        Vec3 eulerDegrees;
        float top;  // height of the surface above the node's origin, on the ray
    };
    // Box sizes are full extents and a capsule's height includes its caps, so Capsule(0.5, 3) tops
    // out at 1.5. One shorter than its width acts as a sphere of its radius. Node scale also
    // stretches the offsets of compound parts: a unit box at height 1 under scale 2 reaches (1 +
    // 0.5) * 2 = 3.
    const Case cases[] = {
        {"box", ColliderShape::Box({1, 2, 1}), Vec3(1), Vec3(0), 1},
        {"box off centre", ColliderShape::Box(Vec3(1), {0, 0.25f, 0}), Vec3(1), Vec3(0), 0.75f},
        {"box turned on its side", ColliderShape::Box({1, 2, 1}), Vec3(1), {0, 0, 90}, 0.5f},
        {"box scaled", ColliderShape::Box(Vec3(1)), {1, 3, 1}, Vec3(0), 1.5f},
        {"sphere", ColliderShape::Sphere(0.7f), Vec3(1), Vec3(0), 0.7f},
        {"sphere scaled unevenly takes the largest",
         ColliderShape::Sphere(0.5f),
         {2, 1, 1},
         Vec3(0),
         1},
        {"capsule upright", ColliderShape::Capsule(0.5f, 3), Vec3(1), Vec3(0), 1.5f},
        {"capsule lying along x", ColliderShape::Capsule(0.5f, 3, Axis::X), Vec3(1), Vec3(0), 0.5f},
        {"capsule shorter than its width", ColliderShape::Capsule(0.5f, 0.2f), Vec3(1), Vec3(0),
         0.5f},
        {"convex cube", ColliderShape::ConvexHull(cubePoints), Vec3(1), Vec3(0), 0.5f},
        {"convex cube scaled", ColliderShape::ConvexHull(cubePoints), {1, 2, 1}, Vec3(0), 1},
        {"convex cube off its origin",
         ColliderShape::ConvexHull({{0, 0, 0},
                                    {1, 0, 0},
                                    {0, 1, 0},
                                    {1, 1, 0},
                                    {0, 0, 1},
                                    {1, 0, 1},
                                    {0, 1, 1},
                                    {1, 1, 1}}),
         Vec3(1), Vec3(0), 1},
        {"compound stacked",
         ColliderShape::Compound(
             {{ColliderShape::Box(Vec3(1)), {0, 0, 0}}, {ColliderShape::Sphere(0.5f), {0, 1, 0}}}),
         Vec3(1), Vec3(0), 1.5f},
        {"compound with a turned part",
         ColliderShape::Compound(
             {{ColliderShape::Box({1, 0.2f, 0.2f}), {0, 0.5f, 0}, EulerToQuat({0, 0, 90})},
              {ColliderShape::Box(Vec3(0.2f)), {0, -1, 0}}}),
         Vec3(1), Vec3(0), 1},
        {"compound scaled", ColliderShape::Compound({{ColliderShape::Box(Vec3(1)), {0, 1, 0}}}),
         Vec3(2), Vec3(0), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's shape, which stands at the same place and could be hit
        // instead.
        Engine::Reset();
        Node* node = Make("Shape", {0, 2, 0}, c.shape, Body::Static);
        // Scale and turn are set after the collider was added, so the collider has to follow them
        // rather than keep the transform it was created with.
        node->SetLocalScale(c.scale);
        node->SetLocalEulerAngles(c.eulerDegrees);
        // The convex cube sits off centre in x and z too; aim at its middle.
        const float x = c.name == std::string("convex cube off its origin") ? 0.5f : 0;
        const auto hit = Down({x, 10, x});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->node, node);
        // The node stands at y = 2, so a `top` of 0.75 means a hit at 2.75.
        EXPECT_NEAR(hit->point.y, 2 + c.top, 2e-3f);
    }
}

TEST_F(RaycastTest, SeesNodeMovesMadeThisFrame) {
    Node* crate = Cube("Crate", {0, 0.5f, 0}, Body::Static);
    Frames(1);
    crate->SetPosition({5, 0.5f, 0});
    // No frame runs after the move, and with no floor in the scene a hit here could only be the
    // crate at its old place.
    EXPECT_FALSE(Down({0, 10, 0}).has_value());
    const auto hit = Down({5, 10, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node, crate);
}

TEST_F(RaycastTest, AZeroDirectionOrDistanceHitsNothing) {
    Floor();
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 1, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 1, 0}, {0, -1, 0}, 0).has_value());
    // The same ray with room to reach the floor 1 below, which shows that the misses above come
    // from the zero inputs.
    EXPECT_TRUE(PhysicsWorld::Raycast({0, 1, 0}, {0, -1, 0}, 1.5f).has_value());
}

}  // namespace
}  // namespace ph::test
