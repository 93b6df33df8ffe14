// Prefabs: building a tree from JSON, reading authored fields, and refusing
// malformed prefabs without leaving anything in the scene.
#include <gtest/gtest.h>

#include "engine/core/core.h"

namespace ph {
namespace {

// Parses prefab JSON, builds node trees from it and checks the result, down to the fields a
// component reads for itself. Spinner has one field of each kind under test and notes what Awake
// saw, which shows that fields are filled in before Awake runs. The fixture registers the
// component types by name, and a prefab's "type" entries are matched against those names. A
// second, parameterized set feeds in broken prefabs and expects an error that names the place,
// with no node left behind.
class Spinner : public Component {
public:
    float speed = 1;
    std::string label;
    Node* target = nullptr;
    Color tint;
    // Tells three outcomes apart: -1 means Awake never ran, 1 that it ran before the fields were
    // read, and 2.5 that it saw the authored speed.
    float speedSeenInAwake = -1;

protected:
    // Stops at the first field that fails and passes its error on. A field the JSON leaves out is
    // no error and keeps its default: the cases with only a "target" get past the other three.
    Result<void> ReadFields(const PrefabFields& f) override {
        if (auto r = f.Read("speed", speed); !r) return r;
        if (auto r = f.Read("label", label); !r) return r;
        if (auto r = f.Read("tint", tint); !r) return r;
        return f.Read("target", target);
    }
    void Awake() override { speedSeenInAwake = speed; }
};

class Marker : public Component {};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ComponentRegistry::Register<Spinner>("Spinner");
        ComponentRegistry::Register<Marker>("Marker");
    }
    void TearDown() override { Engine::Reset(); }
};

constexpr const char* BagPrefab = R"({
  "name": "Bag",
  "root": {
    "name": "Bag", "tag": "Bag", "layer": 3, "position": [1, 2, 3], "scale": [2, 2, 2],
    "components": [ { "type": "Spinner", "speed": 2.5, "label": "bag", "tint": [1, 0, 0],
                      "target": { "node": "Body/Mouth" } } ],
    "children": [
      { "name": "Body", "rotation": [0, 0, 90],
        "children": [ { "name": "Mouth", "active": false, "components": [ { "type": "Marker" } ] } ] }
    ]
  }
})";

TEST_F(PrefabTest, BuildsTreeAndReadsFieldsBeforeAwake) {
    auto prefab = Prefab::Parse(BagPrefab, "Bag.prefab");
    ASSERT_TRUE(prefab) << prefab.Error();
    Node* holder = Engine::GetScene().CreateNode("Holder");
    // The authored position is local to the holder, so it is compared with LocalPosition.
    auto made = prefab->Instantiate(holder);
    ASSERT_TRUE(made) << made.Error();
    Node* bag = *made;
    EXPECT_EQ(bag->Parent(), holder);
    EXPECT_EQ(bag->Tag(), "Bag");
    EXPECT_EQ(bag->Layer(), 3);
    EXPECT_EQ(bag->LocalPosition(), Vec3(1, 2, 3));
    auto* spinner = bag->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_FLOAT_EQ(spinner->speedSeenInAwake, 2.5f);
    EXPECT_EQ(spinner->label, "bag");
    // The prefab gives three numbers; alpha is filled in as 1.
    EXPECT_EQ(spinner->tint, Color(1, 0, 0, 1));
    // The reference points at a grandchild of the node that holds the component, so that node must
    // exist by the time the field is resolved. It is inactive, and the path still finds it.
    Node* mouth = bag->Find("Body/Mouth");
    EXPECT_EQ(spinner->target, mouth);
    EXPECT_FALSE(mouth->ActiveSelf());
    EXPECT_NEAR(bag->Find("Body")->LocalEulerAngles().z, 90, 1e-3);

    // Two copies are independent.
    auto second = prefab->Instantiate();
    ASSERT_TRUE(second);
    EXPECT_NE(*second, bag);
    // The roots are the holder and the second copy, which was given no parent; the first copy
    // hangs below the holder.
    EXPECT_EQ(Engine::GetScene().RootCount(), 2u);
}

struct BadPrefab {
    const char* json;
    const char* expected;  // a piece of the message
};

// Takes the parameter through WithParamInterface because PrefabTest already brings in the
// ::testing::Test base, and its SetUp is needed for the registered types.
class BadPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(BadPrefabTest, FailsWithClearErrorAndBuildsNothing) {
    const BadPrefab& c = GetParam();
    std::string error;
    auto prefab = Prefab::Parse(c.json, "Broken.prefab");
    // Some mistakes may show while parsing and others only while building. Either stage will do,
    // as long as the message names the prefab.
    if (!prefab) {
        error = prefab.Error();
    } else {
        auto made = prefab->Instantiate();
        ASSERT_FALSE(made);
        error = made.Error();
    }
    EXPECT_NE(error.find("prefab 'Broken.prefab'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // An error deep in the tree, as at node 'A/B', must also take away the nodes already built
    // above it.
    EXPECT_EQ(Engine::GetScene().RootCount(), 0u);
}

// Each row breaks one thing and expects a piece of the message that leads to it. For nested nodes
// that is the path from the root, and for components the type and the field as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPrefabTest,
    ::testing::Values(
        BadPrefab{R"({"name": "x", "root": )", "not valid JSON"},
        BadPrefab{R"([1, 2])", "\"root\""},
        BadPrefab{R"({"root": {"tag": "a"}})", "\"name\" must be a text"},
        BadPrefab{R"({"root": {"name": "A", "layer": 40}})", "node 'A': \"layer\""},
        BadPrefab{R"({"root": {"name": "A", "position": [1, 2]}})",
                  "\"position\" must be [x, y, z]"},
        BadPrefab{R"({"root": {"name": "A", "children": [{"name": "B", "active": 1}]}})",
                  "node 'A/B': \"active\""},
        BadPrefab{R"({"root": {"name": "A", "components": [{"speed": 1}]}})", "without a \"type\""},
        BadPrefab{
            R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}})",
            "node 'A/B': unknown component type 'Nope'"},
        BadPrefab{
            R"({"root": {"name": "A", "components": [{"type": "Spinner", "speed": "fast"}]}})",
            "node 'A': component 'Spinner': field 'speed': expected a number"},
        BadPrefab{
            R"({"root": {"name": "A", "components": [{"type": "Spinner", "target": {"node": "Gone"}}]}})",
            "field 'target': no node 'Gone'"},
        BadPrefab{
            R"({"root": {"name": "A", "components": [{"type": "Spinner", "target": "Gone"}]}})",
            "field 'target': expected a reference"}));

}  // namespace
}  // namespace ph
