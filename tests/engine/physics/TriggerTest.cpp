// Trigger enter and exit events: exactly one of each per overlap, whatever
// ends it (a move, a teleport, a parent change, a switch-off, a destroy, a
// trigger switch), delivered to both nodes and never to a node that is gone.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        log.clear();  // the last case's teardown may have reported exits
        results = TriggerBox("Results", {0, 0, 0}, {2, 2, 2});
        results->AddComponent<TriggerLog>(log);
    }

    // A dynamic cube with a listener; held in place (no gravity) unless `falls`.
    Node* Item(const std::string& name, const Vec3& position, bool falls = false) {
        Node* item = Cube(name, position);
        BodyOf(item).SetUseGravity(falls);
        item->AddComponent<TriggerLog>(log);
        return item;
    }

    Events Take() {
        Events taken;
        taken.swap(log);
        return taken;
    }

    Node* results = nullptr;
    Events log;
};

TEST_F(TriggerTest, FallingThroughReportsOneEnterThenOneExitToBothNodes) {
    Item("Item", {0, 5, 0}, true);
    Seconds(3);
    EXPECT_EQ(Take(), (Events{"Results+Item", "Item+Results", "Results-Item", "Item-Results"}));
}

TEST_F(TriggerTest, EventsArriveAfterTheFixedStepsOfTheFrameThatFoundThem) {
    Node* item = Item("Item", {0, 3, 0});
    Frames(1);
    EXPECT_TRUE(log.empty());
    item->SetPosition({0, 0, 0});
    EXPECT_TRUE(log.empty()) << "nothing is sent from inside game code";
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));
    Time::SetTimeScale(0);
    item->SetPosition({0, 10, 0});
    Frames(5);
    EXPECT_TRUE(log.empty()) << "no step, no overlap test";
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Results-Item", "Item-Results"}));
}

// Ways for an item that rests inside the trigger to leave it, and how it
// comes back.
struct Leaving {
    const char* name;
    void (*leave)(Node* item, Node* elsewhere, Node* trigger);
    void (*undo)(Node* item, Node* elsewhere, Node* trigger);
    Events afterLeaving;
};

TEST_F(TriggerTest, EveryWayOfLeavingReportsOneExit) {
    const Events bothExit{"Results-Item", "Item-Results"};
    const Leaving cases[] = {
        {"teleported out",
         [](Node* item, Node*, Node*) {
             item->SetPosition({10, 0, 0});
         },
         [](Node* item, Node*, Node*) {
             item->SetPosition({0, 0, 0});
         },
         bothExit},
        {"reparented to a far node without keeping its place",
         [](Node* item, Node* elsewhere, Node*) { item->SetParent(elsewhere, false); },
         [](Node* item, Node*, Node*) { item->SetParent(nullptr, false); }, bothExit},
        {"carried off by a moving parent",
         [](Node* item, Node* elsewhere, Node*) {
             item->SetParent(elsewhere, true);
             elsewhere->SetPosition({30, 0, 0});
         },
         [](Node*, Node* elsewhere, Node*) {
             elsewhere->SetPosition({20, 0, 0});
         },
         bothExit},
        // A switched-off node hears nothing; the other side does.
        {"deactivated",
         [](Node* item, Node*, Node*) { item->SetActive(false); },
         [](Node* item, Node*, Node*) { item->SetActive(true); },
         {"Results-Item"}},
        {"collider disabled", [](Node* item, Node*, Node*) { ColliderOf(item).SetEnabled(false); },
         [](Node* item, Node*, Node*) { ColliderOf(item).SetEnabled(true); }, bothExit},
        {"trigger switched off",
         [](Node*, Node*, Node* trigger) { trigger->SetActive(false); },
         [](Node*, Node*, Node* trigger) { trigger->SetActive(true); },
         {"Item-Results"}},
        {"trigger made solid",
         [](Node*, Node*, Node* trigger) { ColliderOf(trigger).SetIsTrigger(false); },
         [](Node* item, Node*, Node* trigger) {
             // The solid pushed the item out; put it back.
             ColliderOf(trigger).SetIsTrigger(true);
             item->SetPosition({0, 0, 0});
             BodyOf(item).SetVelocity({0, 0, 0});
         },
         bothExit},
        // Two static colliders report nothing to each other.
        {"its Rigidbody switched off",
         [](Node* item, Node*, Node*) { BodyOf(item).SetEnabled(false); },
         [](Node* item, Node*, Node*) { BodyOf(item).SetEnabled(true); }, bothExit},
        {"put on a layer the trigger's layer ignores",
         [](Node* item, Node*, Node*) {
             PhysicsWorld::SetLayersCollide(0, 5, false);
             item->SetLayer(5);
         },
         [](Node* item, Node*, Node*) { item->SetLayer(0); }, bothExit},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Node* elsewhere = GetScene().CreateNode("Elsewhere");
        elsewhere->SetPosition({20, 0, 0});
        Node* item = Item("Item", {0, 0, 0});
        Frames(2);
        ASSERT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));

        c.leave(item, elsewhere, results);
        Frames(3);
        EXPECT_EQ(Take(), c.afterLeaving);

        c.undo(item, elsewhere, results);
        Frames(3);
        EXPECT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));
    }
}

TEST_F(TriggerTest, AnItemDestroyedInsideReportsItsExitBeforeItGoes) {
    struct Case {
        const char* name;
        void (*destroy)(Node* item);
        int framesAfter;
    };
    const Case cases[] = {
        {"at the end of the frame", [](Node* item) { Engine::GetScene().Destroy(item); }, 1},
        {"after a delay", [](Node* item) { Engine::GetScene().Destroy(item, 0.5f); }, 40},
        {"at once", [](Node* item) { Engine::GetScene().DestroyImmediate(item); }, 0},
        // Removed at the end of the frame, reported at the next Physics step.
        {"its collider removed",
         [](Node* item) { Engine::GetScene().Destroy(item->GetComponent<Collider>()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Node* item = Item("Item", {0, 0, 0});
        Frames(2);
        ASSERT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));
        c.destroy(item);
        Frames(c.framesAfter);
        const bool nodeGone = c.name != std::string("its collider removed");
        const Events expected =
            nodeGone ? Events{"Results-Item"} : Events{"Results-Item", "Item-Results"};
        EXPECT_EQ(Take(), expected);
        Frames(3);
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(TriggerTest, RebuildingABodyInsideKeepsItInside) {
    Node* item = Item("Item", {0, 0, 0});
    Frames(2);
    ASSERT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));
    item->SetLocalScale(Vec3(0.5f));
    Frames(2);
    ASSERT_TRUE(ColliderOf(item).SetShape(ColliderShape::Sphere(0.4f)).Ok());
    BodyOf(item).SetIsKinematic(true);
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, SwitchingTheItemToATriggerInsideKeepsItInside) {
    // An item flying into a result slot becomes a trigger itself; two
    // triggers still overlap when one has a body, so nothing is reported.
    Node* item = Item("Item", {0, 3, 0});
    item->SetPosition({0, 0.5f, 0});
    Frames(2);
    ASSERT_EQ(Take(), (Events{"Results+Item", "Item+Results"}));
    ColliderOf(item).SetIsTrigger(true);
    Frames(5);
    ColliderOf(item).SetIsTrigger(false);
    Frames(5);
    EXPECT_TRUE(Take().empty());
    ColliderOf(item).SetIsTrigger(true);
    item->SetPosition({0, 8, 0});
    Frames(2);
    EXPECT_EQ(Take(), (Events{"Results-Item", "Item-Results"}));
}

TEST_F(TriggerTest, ASolidSwitchedToATriggerLetsWhatRestsOnItInAndReportsIt) {
    Node* gate = Make("Gate", {0, 4, 0}, ColliderShape::Box({4, 0.5f, 4}), Body::Static);
    gate->AddComponent<TriggerLog>(log);
    Node* item = Item("Item", {0, 4.75f, 0}, true);
    Seconds(2);
    ASSERT_TRUE(Take().empty());
    ASSERT_NEAR(item->Position().y, 4.75f, 0.02f);

    ColliderOf(gate).SetIsTrigger(true);
    Seconds(2);
    EXPECT_EQ(Take(), (Events{"Gate+Item", "Item+Gate", "Gate-Item", "Item-Gate", "Results+Item",
                              "Item+Results", "Results-Item", "Item-Results"}))
        << "it fell through the gate and then through the results";
}

TEST_F(TriggerTest, OnlyPairsWithABodyOnCollidingLayersReport) {
    // A static collider inside a static trigger: no body, no events.
    Make("Wall", {0.5f, 0, 0}, ColliderShape::Box(Vec3(0.5f)), Body::Static)
        ->AddComponent<TriggerLog>(log);
    // A kinematic body counts.
    Make("Arm", {-0.5f, 0, 0}, ColliderShape::Box(Vec3(0.5f)), Body::Kinematic)
        ->AddComponent<TriggerLog>(log);
    // A body on a layer the trigger's layer ignores does not.
    PhysicsWorld::SetLayersCollide(0, 3, false);
    Node* ghost = Item("Ghost", {0, 0, 0.5f});
    ghost->SetLayer(3);
    Frames(2);
    EXPECT_EQ(Take(), (Events{"Results+Arm", "Arm+Results"}));
}

TEST_F(TriggerTest, ACompoundOverlappingWithSeveralPartsEntersOnce) {
    Node* item =
        Make("Dumbbell", {0, 0, 0},
             ColliderShape::Compound({{ColliderShape::Sphere(0.3f), {-0.6f, 0, 0}},
                                      {ColliderShape::Sphere(0.3f), {0.6f, 0, 0}},
                                      {ColliderShape::Box({1.2f, 0.2f, 0.2f}), {0, 0, 0}}}));
    BodyOf(item).SetUseGravity(false);
    Frames(3);
    EXPECT_EQ(Take(), (Events{"Results+Dumbbell"}));
}

TEST_F(TriggerTest, AListenerMayDestroyTheOtherNodeAtOnce) {
    Node* item = Item("Item", {0, 3, 0});
    The<TriggerLog>(results).react = [](Node& other, bool enter) {
        if (enter) Engine::GetScene().DestroyImmediate(&other);
    };
    item->SetPosition({0, 0, 0});
    Frames(2);
    // The item's own listener never hears the enter: it was gone first.
    EXPECT_EQ(Take(), (Events{"Results+Item", "Results-Item"}));
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, AListenerMaySwitchOffWhatItHears) {
    Node* a = Item("A", {0, 3, 0});
    Node* b = Item("B", {0.4f, 3, 0});
    The<TriggerLog>(results).react = [](Node& other, bool enter) {
        if (enter) other.SetActive(false);
    };
    a->SetPosition({-0.5f, 0, 0});
    b->SetPosition({0.5f, 0, 0});
    Frames(1);
    Events got = Take();
    // Both entered in the same step; each is told to the trigger, then each
    // switched-off item's exit follows in the same delivery.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Events{"Results+A", "Results+B", "Results-A", "Results-B"}));
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace ph::test
