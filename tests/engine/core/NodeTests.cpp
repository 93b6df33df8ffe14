// Scene graph: hierarchy, lookup, sibling order and placement.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/core.h"

namespace ph {
namespace {

// Builds small node trees and checks lookup by path and tag, sibling order, and how local and
// world placement follow from each other, then checks that Euler angles survive the trip through
// quaternions. The node cases share this fixture, which resets the engine on both sides so that no
// node reaches the next case. The Euler cases need no scene and so do without it.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // Looked up on use: SetUp's reset replaces the scene().
    Scene& scene() { return Engine::GetScene(); }
};

// Compares each axis on its own with an absolute tolerance. The checks do not stop the case, so
// one failure shows all the axes that are off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(NodeTest, FindsChildrenByNameAndPath) {
    Node* root = scene().CreateNode("Canvas");
    Node* panel = scene().CreateNode("Panel", root);
    Node* button = scene().CreateNode("btnStart", panel);
    // The button's own flag stays on; it is inactive only through its parent, and that is enough
    // to hide it from the scene's search.
    panel->SetActive(false);

    EXPECT_EQ(root->Find("Panel"), panel);
    EXPECT_EQ(root->Find("Panel/btnStart"), button);  // inactive nodes are found by path
    EXPECT_EQ(root->Find("btnStart"), nullptr);       // only direct children by bare name
    EXPECT_EQ(root->Find("Panel/missing"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    // The scene finds active nodes only.
    EXPECT_EQ(scene().Find("btnStart"), nullptr);
    panel->SetActive(true);
    EXPECT_EQ(scene().Find("btnStart"), button);
    EXPECT_EQ(scene().Find("Canvas/Panel/btnStart"), button);
}

TEST_F(NodeTest, FindsByTag) {
    Node* a = scene().CreateNode("a");
    Node* b = scene().CreateNode("b", a);
    a->SetTag("GameController");
    b->SetTag("GameController");
    // Both nodes carry the tag, and the parent comes before its child, in the single lookup as in
    // the full list.
    EXPECT_EQ(scene().FindWithTag("GameController"), a);
    EXPECT_EQ(scene().FindAllWithTag("GameController"), (std::vector<Node*>{a, b}));
    EXPECT_EQ(scene().FindWithTag("Nothing"), nullptr);
}

TEST_F(NodeTest, SiblingOrder) {
    Node* root = scene().CreateNode("root");
    Node* a = scene().CreateNode("a", root);
    Node* b = scene().CreateNode("b", root);
    Node* c = scene().CreateNode("c", root);
    auto order = [&] {
        std::string s;
        for (std::size_t i = 0; i < root->ChildCount(); ++i) s += root->Child(i)->Name();
        return s;
    };
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place after the move: taking a out of "abc" leaves "bc", and putting it at
    // 1 gives "bac".
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(a->SiblingIndex(), 1);
    // An index past the end means the last place and is no error.
    b->SetSiblingIndex(99);
    EXPECT_EQ(order(), "acb");
}

TEST_F(NodeTest, SetParentKeepsWorldPlacementOrLocal) {
    Node* parent = scene().CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});

    Node* kept = scene().CreateNode("kept");
    kept->SetLocalPosition({1, 2, 3});
    // Keeping the world placement means the local one is worked out anew. The parent doubles
    // sizes, so the local scale becomes 0.5, and the local position becomes (1, 4.5, 1.5):
    // doubled, turned and moved by 10 it is (1, 2, 3) again.
    kept->SetParent(parent, true);
    ExpectNear(kept->Position(), {1, 2, 3});
    ExpectNear(kept->LossyScale(), {1, 1, 1});

    Node* local = scene().CreateNode("local");
    local->SetLocalPosition({1, 0, 0});
    local->SetParent(parent, false);
    ExpectNear(local->LocalPosition(), {1, 0, 0});
    // Rotated 90 degrees about z and doubled: local +x lands at world +2y.
    ExpectNear(local->Position(), {10, 2, 0});

    // Back to a root with world placement kept.
    local->SetParent(nullptr, true);
    ExpectNear(local->LocalPosition(), {10, 2, 0});
    EXPECT_EQ(local->Parent(), nullptr);
}

TEST_F(NodeTest, RefusesCycles) {
    Node* a = scene().CreateNode("a");
    Node* b = scene().CreateNode("b", a);
    // Swallows log output just around the refused call, so that the sink does not stay on for
    // later cases.
    Log::SetSink([](LogSeverity, std::string_view) {});
    a->SetParent(b);
    Log::SetSink({});
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
}

TEST_F(NodeTest, WorldPlacementFollowsAncestorChanges) {
    Node* a = scene().CreateNode("a");
    Node* b = scene().CreateNode("b", a);
    Node* c = scene().CreateNode("c", b);
    c->SetLocalPosition({0, 1, 0});
    ExpectNear(c->Position(), {0, 1, 0});  // caches c's matrix
    a->SetLocalPosition({5, 0, 0});
    ExpectNear(c->Position(), {5, 1, 0});
    // The scale on b stretches c's local offset from (0, 1, 0) to (0, 3, 0), and a's move then
    // adds 5 in x. A matrix cached in c has to go stale when any ancestor changes, not just its
    // parent.
    b->SetLocalScale({1, 3, 1});
    ExpectNear(c->Position(), {5, 3, 0});
    // Setting a world position solves for the local one: 0 - 5 in x, and 0 / 3 in y.
    c->SetPosition({0, 0, 0});
    ExpectNear(c->LocalPosition(), {-5, 0, 0});
}

struct EulerCase {
    Vec3 degrees;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, RoundTrips) {
    const Vec3 in = GetParam().degrees;
    const Vec3 out = QuatToEuler(EulerToQuat(in));
    // Compare rotations rather than angles: several triples mean the same turn.
    const Quat a = EulerToQuat(in), b = EulerToQuat(out);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << in.x << "," << in.y << "," << in.z;
    for (int i = 0; i < 3; ++i) {
        // Angles read back lie from 0 up to but not including 360, so an input of -90 returns as
        // 270.
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 0, 90}},
                                           EulerCase{{30, 45, 60}}, EulerCase{{-30, 200, 10}},
                                           EulerCase{{90, 10, 0}}, EulerCase{{270, 0, 45}},
                                           EulerCase{{0, 0, -90}}));

// Stricter than the round trip above, which would accept another triple for the same turn: here
// the angles themselves must come back.
TEST(Euler, SingleAxisAnglesReadBackExactly) {
    ExpectNear(QuatToEuler(EulerToQuat({0, 0, 90})), {0, 0, 90}, 1e-3f);
    ExpectNear(QuatToEuler(EulerToQuat({0, 0, -90})), {0, 0, 270}, 1e-3f);
    ExpectNear(QuatToEuler(EulerToQuat({20, 0, 0})), {20, 0, 0}, 1e-3f);
    ExpectNear(QuatToEuler(EulerToQuat({0, 120, 0})), {0, 120, 0}, 1e-3f);
}

}  // namespace
}  // namespace ph
