// The scene conveniences of Extensions on real nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "game/util/Extensions.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Checks the scene helpers of Extensions on real nodes: coordinate setters, 2D aiming,
// reparenting, and lookups by child name. The fixture hangs a node under a parent that is moved,
// turned and scaled, so a helper that mixes up world and local space gives visibly wrong numbers.
// Each test begins with a reset engine, and the node pointers are good only until the next reset.
// Positions and angles are compared with a tolerance, since they pass through rotation math.
void ExpectNear(const ph::Vec3& a, const ph::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Angles compared round the circle, so 359.9999 is as near 0 as 0.0001.
void ExpectAngleNear(float actual, float expected) {
    // fmod keeps the sign of its first argument, so the difference may lie anywhere between -360
    // and 360 and both corrections are needed. With 359.9999 against 0 the difference becomes
    // about -0.0001.
    float d = std::fmod(actual - expected, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    EXPECT_NEAR(d, 0, 1e-3f) << actual << " vs " << expected;
}

class Marker : public ph::Component {
public:
    int serial = 0;
};

class ExtensionsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        // A moved, turned and scaled parent, so world and local differ.
        parent = scene().CreateNode("parent");
        parent->SetLocalPosition({10, 20, 30});
        parent->SetLocalEulerAngles({0, 0, 90});
        parent->SetLocalScale({2, 2, 2});
        node = scene().CreateNode("node", parent);
        // In world space this is about (6, 22, 36): scaled to (2, 4, 6), turned by 90 degrees to
        // (-4, 2, 6), then moved by the parent's position.
        node->SetLocalPosition({1, 2, 3});
    }
    void TearDown() override { ph::Engine::Reset(); }
    static ph::Scene& scene() { return ph::Engine::GetScene(); }
    ph::Node* parent = nullptr;
    ph::Node* node = nullptr;
};

TEST_F(ExtensionsSceneTest, WorldCoordinateSetters) {
    struct Case {
        void (*set)(ph::Node&, float);
        int axis;
    };
    const Case cases[] = {{&Extensions::SetX, 0}, {&Extensions::SetY, 1}, {&Extensions::SetZ, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // Read anew for each case, because the earlier cases have already moved the node. The two
        // coordinates not set must survive, although under the turned parent a world axis is a
        // different local axis.
        const ph::Vec3 before = node->Position();
        c.set(*node, -5);
        ph::Vec3 expected = before;
        expected[c.axis] = -5;
        ExpectNear(node->Position(), expected);
    }
}

TEST_F(ExtensionsSceneTest, LocalSetters) {
    struct Case {
        void (*set)(ph::Node&, float);
        ph::Vec3 position, scale;
    };
    const Case cases[] = {
        {&Extensions::SetLocalX, {7, 2, 3}, {1, 1, 1}},
        {&Extensions::SetLocalY, {1, 7, 3}, {1, 1, 1}},
        {&Extensions::SetLocalZ, {1, 2, 7}, {1, 1, 1}},
        {&Extensions::MoveLocalX, {8, 2, 3}, {1, 1, 1}},
        {&Extensions::MoveLocalY, {1, 9, 3}, {1, 1, 1}},
        {&Extensions::MoveLocalZ, {1, 2, 10}, {1, 1, 1}},
        {&Extensions::SetLocalScaleX, {1, 2, 3}, {7, 1, 1}},
        {&Extensions::SetLocalScaleY, {1, 2, 3}, {1, 7, 1}},
        {&Extensions::SetLocalScaleZ, {1, 2, 3}, {1, 1, 7}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same placement, which tells setting from moving: with 7,
        // SetLocalY gives 7 while MoveLocalY gives 2 + 7 = 9.
        node->SetLocalPlacement({1, 2, 3}, ph::IdentityQuat(), {1, 1, 1});
        c.set(*node, 7);
        ExpectNear(node->LocalPosition(), c.position);
        ExpectNear(node->LocalScale(), c.scale);
    }
    // The last case changed only the scale, so the node still stands at (1, 2, 3).
    Extensions::MoveLocalXYZ(*node, {1, 1, 1});
    ExpectNear(node->LocalPosition(), {2, 3, 4});
}

// The calls build on one another, so each check also shows that the angles set before it were
// kept.
TEST_F(ExtensionsSceneTest, LocalEulerSettersKeepTheOtherAngles) {
    node->SetLocalEulerAngles({10, 20, 30});
    Extensions::SetLocalEulerAngleZ(*node, 45);
    ExpectNear(node->LocalEulerAngles(), {10, 20, 45});
    Extensions::SetLocalEulerAngleY(*node, 50);
    ExpectNear(node->LocalEulerAngles(), {10, 50, 45});
    Extensions::SetLocalEulerAngleX(*node, 5);
    ExpectNear(node->LocalEulerAngles(), {5, 50, 45});
}

TEST_F(ExtensionsSceneTest, Position2DKeepsOwnZ) {
    ph::Node* target = scene().CreateNode("target");
    target->SetPosition({-3, 4, 99});
    // The target's z of 99 must not be taken over; the node keeps its own world z.
    const float z = node->Position().z;
    Extensions::SetPosition2D(*node, *target);
    ExpectNear(node->Position(), {-3, 4, z});
}

TEST_F(ExtensionsSceneTest, LookAt2D) {
    struct Case {
        ph::Vec3 target;
        float angle;
        float z;  // world Euler z afterwards, in [0, 360)
    };
    // The angle is the direction's angle from the x axis, minus 90, plus the extra angle, since
    // the arrow points along its own up axis. For (1, 1) that is 45 - 90 = -45, read back as 315.
    const Case cases[] = {
        {{0, 1, 0}, 0, 0},    // straight up: 90 - 90
        {{1, 0, 0}, 0, 270},  // right: 0 - 90
        {{1, 1, 0}, 0, 315}, {{-1, 0, 0}, 0, 90},
        {{1, 0, 5}, 90, 0},  // the extra angle is added; z of the target does not count
    };
    ph::Node* arrow = scene().CreateNode("arrow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Extensions::LookAt2D(*arrow, c.target, c.angle);
        ExpectAngleNear(arrow->EulerAngles().z, c.z);
    }
    ph::Node* target = scene().CreateNode("t");
    target->SetPosition({5, 5, 0});
    // Away from the origin, the target's position and the direction to it differ. The direction is
    // (0, 5), straight up, giving 0; using the position (5, 5) itself would give 315.
    arrow->SetPosition({5, 0, 0});
    Extensions::LookAt2D(*arrow, *target, 0);
    ExpectAngleNear(arrow->EulerAngles().z, 0);
}

TEST_F(ExtensionsSceneTest, ResetParent) {
    ph::Node* other = scene().CreateNode("other");
    other->SetLocalPosition({-4, 0, 0});
    other->SetLocalScale({3, 3, 3});

    // Taken before the reparenting. With false the node must stay here even though the new parent
    // has another position and scale.
    const ph::Vec3 world = node->Position();
    Extensions::ResetParent(*node, other, false);
    EXPECT_EQ(node->Parent(), other);
    ExpectNear(node->Position(), world);

    Extensions::ResetParent(*node, parent, true);
    EXPECT_EQ(node->Parent(), parent);
    ExpectNear(node->LocalPosition(), {0, 0, 0});
    ExpectNear(node->LocalScale(), {1, 1, 1});
    ExpectNear(node->LocalEulerAngles(), {0, 0, 0});
    ExpectNear(node->Position(), parent->Position());

    // A null parent makes the node a root, so the reset local placement is now its world
    // placement.
    Extensions::ResetParent(*node, nullptr, true);
    EXPECT_EQ(node->Parent(), nullptr);
    ExpectNear(node->Position(), {0, 0, 0});
}

TEST_F(ExtensionsSceneTest, FindChildRecursiveTakesTheFirstHitInChildOrder) {
    //  root
    //  ├── A
    //  │   └── B (inactive)
    //  │       └── X   <- found: A's subtree is searched before C's children
    //  └── C
    //      └── X
    ph::Node* root = scene().CreateNode("root");
    ph::Node* a = scene().CreateNode("A", root);
    ph::Node* b = scene().CreateNode("B", a);
    ph::Node* deepX = scene().CreateNode("X", b);
    ph::Node* c = scene().CreateNode("C", root);
    ph::Node* shallowX = scene().CreateNode("X", c);
    b->SetActive(false);

    struct Case {
        const char* name;
        ph::Node* expected;
    };
    // A slash makes the name a path. "C/X" reaches the X that the plain name does not return, and
    // "B/X" is found although B is not a direct child of root.
    const Case cases[] = {
        {"A", a},       {"X", deepX},         {"C/X", shallowX},
        {"B/X", deepX}, {"missing", nullptr}, {"", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Extensions::FindChildRecursive(*root, k.name), k.expected);
    }
}

TEST_F(ExtensionsSceneTest, ComponentLookupsByChildName) {
    ph::Node* root = scene().CreateNode("root");
    // The inner call runs first, so "holder" sits two levels below root.
    ph::Node* holder = scene().CreateNode("holder", scene().CreateNode("mid", root));
    Marker* marker = holder->AddComponent<Marker>();

    EXPECT_EQ(Extensions::GetComponentInChildren<Marker>(*root, "holder"), marker);
    EXPECT_EQ(Extensions::FindComponentRecursive<Marker>(*root, "holder"), marker);
    // The named node alone is asked: "mid" has no Marker, and the one on its child does not count.
    EXPECT_EQ(Extensions::GetComponentInChildren<Marker>(*root, "mid"), nullptr);

    // The two lookups differ on a miss: the first returns null silently, the second also logs. The
    // single line expected at the end therefore belongs to the second.
    LogCapture log;
    EXPECT_EQ(Extensions::GetComponentInChildren<Marker>(*root, "nowhere"), nullptr);
    EXPECT_TRUE(log.lines.empty());
    // This one expects the node: a miss is a logged error, not a crash.
    EXPECT_EQ(Extensions::FindComponentRecursive<Marker>(*root, "nowhere"), nullptr);
    EXPECT_EQ(
        log.Bodies(),
        (std::vector<std::string>{"FindComponentRecursive: no node \"nowhere\" below \"root\""}));
}

TEST_F(ExtensionsSceneTest, AddSingleComponentToChildReplacesEveryOne) {
    ph::Node* root = scene().CreateNode("root");
    ph::Node* holder = scene().CreateNode("holder", root);
    holder->AddComponent<Marker>()->serial = 1;
    holder->AddComponent<Marker>()->serial = 2;

    Marker* fresh = Extensions::AddSingleComponentToChild<Marker>(*root, "holder");
    ASSERT_NE(fresh, nullptr);
    // At once, before the end of the frame removes the old ones.
    std::vector<Marker*> seen;
    holder->GetComponents(seen);
    EXPECT_EQ(seen, std::vector<Marker*>{fresh});
    EXPECT_EQ(holder->GetComponent<Marker>(), fresh);
    // The old components leave at the end of a frame, so the count is checked after one has run.
    ph::Engine::Frame();
    EXPECT_EQ(holder->ComponentCount(), 1u);

    EXPECT_EQ(Extensions::AddSingleComponentToChild<Marker>(*root, "nowhere"), nullptr);
}

TEST_F(ExtensionsSceneTest, GetOrAddComponentAddsOnlyOnce) {
    Marker* first = Extensions::GetOrAddComponent<Marker>(*node);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Extensions::GetOrAddComponent<Marker>(*node), first);
    EXPECT_EQ(node->ComponentCount(), 1u);
}

}  // namespace
