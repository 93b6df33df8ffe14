// Colliders and bodies authored in prefabs: good descriptions build the
// shapes they say, malformed ones fail with a message naming the field, and
// a failed prefab leaves nothing behind in the scene or the world.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

class ColliderPrefabTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        PhysicsWorld::RegisterComponents();
    }

    // A prefab whose root carries the given components (a JSON list).
    static Result<Node*> Instantiate(const std::string& components) {
        // The argument must be a whole JSON array with its brackets, since it is pasted in as the
        // value of "components". The root sits at height 2, which the ray tests below count on.
        const std::string text =
            R"({"name": "Thing", "root": {"name": "Thing", "position": [0, 2, 0], "components": )" +
            components + "}}";
        auto prefab = Prefab::Parse(text, "thing.prefab");
        // Parsing and instantiating can both fail. Both errors come back through the same Result,
        // so the tests need not know which stage found the fault.
        if (!prefab) return Fail(prefab.Error());
        return prefab->Instantiate();
    }
};

TEST_F(ColliderPrefabTest, MalformedFieldsAreErrorsNamingTheField) {
    struct Case {
        // Also used as the trace label, so a failure shows the exact JSON that caused it.
        const char* components;
        // A fragment searched for within the error, not the whole text. Some cases pin the full
        // wording and others only the field's name.
        const char* message;
    };
    // Each entry breaks one rule: a missing or unknown shape, a wrong JSON type, a value out of
    // range, a field that does not belong to the shape, or too few or flat convex points. Faults
    // inside lists must be reported with their index, as in 'parts[0].shape' or 'points[1]',
    // counted from zero.
    const Case cases[] = {
        {R"([{"type": "Collider"}])", "field 'shape': missing"},
        {R"([{"type": "Collider", "shape": "cylinder"}])", "unknown shape 'cylinder'"},
        {R"([{"type": "Collider", "shape": 3}])", "field 'shape': expected a text"},
        {R"([{"type": "SphereCollider", "shape": "box"}])", "contradicts the component type"},
        {R"([{"type": "BoxCollider", "size": [1, 2]}])", "field 'size': expected [x, y, z]"},
        {R"([{"type": "BoxCollider", "size": [1, 0, 1]}])",
         "size: every edge must be a positive number"},
        {R"([{"type": "BoxCollider", "size": "big"}])", "field 'size'"},
        {R"([{"type": "BoxCollider", "radius": 1}])",
         "field 'radius': not a field of a box collider"},
        {R"([{"type": "BoxCollider", "isTriger": true}])", "field 'isTriger'"},
        {R"([{"type": "BoxCollider", "isTrigger": 1}])",
         "field 'isTrigger': expected true or false"},
        {R"([{"type": "BoxCollider", "friction": -1}])", "field 'friction'"},
        {R"([{"type": "BoxCollider", "bounciness": 2}])", "field 'bounciness'"},
        {R"([{"type": "SphereCollider", "radius": -0.5}])", "radius: must be a positive number"},
        {R"([{"type": "SphereCollider", "radius": null}])", "field 'radius': expected a number"},
        {R"([{"type": "CapsuleCollider", "axis": "w"}])", "field 'axis'"},
        {R"([{"type": "CapsuleCollider", "height": -1}])", "height"},
        {R"([{"type": "ConvexCollider"}])", "at least 4 points"},
        {R"([{"type": "ConvexCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}])",
         "at least 4 points"},
        {R"([{"type": "ConvexCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]]}])",
         "one plane"},
        {R"([{"type": "ConvexCollider", "points": [0, 0, 0, 1, 0, 0, 0, 1]}])", "three per point"},
        {R"([{"type": "ConvexCollider", "points": [[0, 0, 0], [1, 0], [0, 1, 0], [0, 0, 1]]}])",
         "field 'points[1]'"},
        {R"([{"type": "CompoundCollider"}])", "a compound needs at least one part"},
        {R"([{"type": "CompoundCollider", "parts": {}}])", "field 'parts': expected a list"},
        {R"([{"type": "CompoundCollider", "parts": [{"size": [1, 1, 1]}]}])",
         "field 'parts[0].shape'"},
        {R"([{"type": "CompoundCollider", "parts": [{"shape": "compound"}]}])",
         "cannot be a compound"},
        {R"([{"type": "CompoundCollider", "parts": [{"shape": "box"}, {"shape": "sphere", "radius": 0}]}])",
         "parts[1]: radius"},
        {R"([{"type": "CompoundCollider", "parts": [{"shape": "box", "rotation": [0, 0]}]}])",
         "field 'parts[0].rotation'"},
        {R"([{"type": "CompoundCollider", "parts": [{"shape": "box", "height": 2}]}])",
         "field 'parts[0].height': not a field of a box part"},
        {R"([{"type": "Rigidbody", "mass": 0}, {"type": "BoxCollider"}])", "field 'mass'"},
        {R"([{"type": "Rigidbody", "mass": "heavy"}])", "field 'mass'"},
        {R"([{"type": "Rigidbody", "constraints": ["FreezeTime"]}])",
         "unknown constraint 'FreezeTime'"},
        {R"([{"type": "Rigidbody", "gravity": false}])", "field 'gravity'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const auto made = Instantiate(c.components);
        // This must stop the test, because the lines below read an error that exists only when the
        // result failed.
        ASSERT_FALSE(made.Ok());
        EXPECT_NE(made.Error().find(c.message), std::string::npos) << made.Error();
        EXPECT_NE(made.Error().find("thing.prefab"), std::string::npos) << "names the prefab";
        // The engine is not reset between cases, so both counts must be back at zero after every
        // failure. Anything left by one case would also fail the next.
        EXPECT_EQ(GetScene().RootCount(), 0u);
        EXPECT_EQ(PhysicsWorld::BodyCount(), 0u);
    }
}

TEST_F(ColliderPrefabTest, AuthoredBodiesAndShapesAreBuiltAsWritten) {
    Floor();
    // The parts cover three kinds of shape, and the convex one gives its points as a flat list of
    // numbers instead of nested triples.
    const auto made = Instantiate(R"([
        {"type": "Rigidbody", "mass": 2.5, "drag": 0.1, "constraints": ["FreezeRotationY"], "velocity": [1, 0, 0]},
        {"type": "CompoundCollider", "friction": 0.4, "parts": [
            {"shape": "box", "size": [1, 0.5, 1]},
            {"shape": "capsule", "radius": 0.2, "height": 1.5, "axis": "x", "position": [0, 0.45, 0],
             "rotation": [0, 90, 0]},
            {"shape": "convex", "points": [0, -0.25, 0,  0.3, -0.5, 0.3,  -0.3, -0.5, 0.3,  0, -0.5, -0.3]}]}
    ])");
    ASSERT_TRUE(made.Ok()) << made.Error();
    Node* thing = *made;
    Rigidbody& rb = BodyOf(thing);
    EXPECT_FLOAT_EQ(rb.Mass(), 2.5f);
    EXPECT_TRUE(HasConstraint(rb.Constraints(), RigidbodyConstraints::FreezeRotationY));
    // No frame has run yet, so neither drag nor gravity has touched the authored velocity.
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-6f);
    const Collider& collider = ColliderOf(thing);
    EXPECT_EQ(collider.Shape().kind, ShapeKind::Compound);
    // Checked with ASSERT because the next lines index into the list.
    ASSERT_EQ(collider.Shape().parts.size(), 3u);
    // The axis stays x as written; the part's quarter turn is kept apart from it and shows only in
    // the ray test below.
    EXPECT_EQ(collider.Shape().parts[1].shape.axis, Axis::X);
    // Twelve numbers, three per point, make four points.
    EXPECT_EQ(collider.Shape().parts[2].shape.points.size(), 4u);
    EXPECT_FLOAT_EQ(collider.Friction(), 0.4f);
    EXPECT_EQ(collider.AttachedRigidbody(), &rb);

    // The capsule turned a quarter about y runs along z: a ray down at
    // z = 0.6 meets its rounded end, above the box.
    const auto hit = PhysicsWorld::Raycast({0, 10, 0.6f}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node, thing);
    // Root height 2, part offset 0.45 and radius 0.2 put the capsule's top at 2.65. At z = 0.6 the
    // rounded end has dropped by less than 0.01, well within the tolerance. The box reaches only z
    // = 0.5, and an unturned capsule only z = 0.2, so this ray would miss both.
    EXPECT_NEAR(hit->point.y, 2 + 0.45f + 0.2f, 0.05f);
}

TEST_F(ColliderPrefabTest, ATriggerVolumeCanBeAuthored) {
    const auto made =
        Instantiate(R"([{"type": "Collider", "shape": "sphere", "radius": 2, "isTrigger": true}])");
    ASSERT_TRUE(made.Ok()) << made.Error();
    EXPECT_TRUE(ColliderOf(*made).IsTrigger());
    // The ray goes through the middle of the sphere and there is no floor, so the trigger is the
    // only thing it could hit. A plain raycast passes over triggers; the final true in the next
    // call asks for them.
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 10, 0}, {0, -1, 0}).has_value());
    EXPECT_TRUE(
        PhysicsWorld::Raycast({0, 10, 0}, {0, -1, 0}, Unlimited, LayerMask::All, true).has_value());
}

}  // namespace
}  // namespace ph::test
