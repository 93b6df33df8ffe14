// Single-instance components, the persistent manager node, plain
// singletons, and the cached parts of OptimizedComponent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/util/OptimizedComponent.h"
#include "game/util/Singleton.h"
#include "game/util/SingletonComponent.h"
#include "game/util/SingletonManager.h"

namespace {

// Records how often Init() ran and whether the registration was already in place at that moment,
// so tests can check the order of the two.
class Jukebox : public SingletonComponent<Jukebox> {
public:
    static constexpr const char* ClassName = "Jukebox";
    // Reads the registration without side effects. Instance() would create a component when there
    // is none, so it cannot be used to check that nothing is registered.
    static Jukebox* Registered() { return _instance; }
    int inits = 0;
    bool setUp = false;

    // The base call comes first because it does the registering; with the order swapped, setUp
    // would be false even for the registered component.
    void Init() override {
        SingletonComponent::Init();
        ++inits;
        setUp = Registered() == this;
    }
};

// A manager that tidies up in OnDestroy and forgets to call its base: the
// registration must still end with it.
class Forgetful : public SingletonComponent<Forgetful> {
public:
    static constexpr const char* ClassName = "Forgetful";
    static Forgetful* Registered() { return _instance; }

protected:
    // Deliberately leaves out the base call, so clearing the registration cannot depend on this
    // override.
    void OnDestroy() override {}
};

// Two manager types are needed to show that different managers share one parent node while each
// keeps its own instance.
class Courier : public SingletonManager<Courier> {
public:
    static constexpr const char* ClassName = "Courier";
};

class Ledger : public SingletonManager<Ledger> {
public:
    static constexpr const char* ClassName = "Ledger";
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
    }
    void TearDown() override { ph::Engine::Reset(); }
    static ph::Scene& scene() { return ph::Engine::GetScene(); }
};

TEST_F(SingletonTest, InstanceMakesOneNodeNamedAfterTheClass) {
    Jukebox* first = Jukebox::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(scene().RootCount(), 1u);
    EXPECT_EQ(first->GetNode()->Name(), "Jukebox");
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->setUp);  // the override runs after the registration
}

TEST_F(SingletonTest, ASecondPlacedComponentStaysUnregistered) {
    // Neither component comes from Instance(). The first one placed registers; the second still
    // gets its Init(), but finds the other one registered, so its setUp stays false.
    Jukebox* placed = scene().CreateNode("Stage")->AddComponent<Jukebox>();
    Jukebox* second = scene().CreateNode("Backstage")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), placed);
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(second->setUp);
    EXPECT_EQ(scene().RootCount(), 2u);  // Instance made nothing
}

TEST_F(SingletonTest, AComponentOnAnInactiveNodeRegistersWhenItWakes) {
    ph::Node* node = scene().CreateNode("Sleeping");
    // Switched off before the component is added, so Init() is held back and nothing registers
    // until the node becomes active.
    node->SetActive(false);
    Jukebox* sleeping = node->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Registered(), nullptr);
    node->SetActive(true);
    EXPECT_EQ(Jukebox::Instance(), sleeping);
}

TEST_F(SingletonTest, RegistrationEndsWithTheComponent) {
    // The lambdas in the table capture nothing, which lets them convert to this plain function
    // pointer.
    struct Case {
        const char* how;
        void (*destroy)(Jukebox*);
    };
    const Case cases[] = {
        {"node", [](Jukebox* j) { ph::Engine::GetScene().Destroy(j->GetNode()); }},
        {"component", [](Jukebox* j) { ph::Engine::GetScene().Destroy(j); }},
        {"immediate", [](Jukebox* j) { ph::Engine::GetScene().DestroyImmediate(j->GetNode()); }},
        {"scene change", [](Jukebox*) { ph::Engine::GetScene().LoadScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Jukebox* old = Jukebox::Instance();
        c.destroy(old);
        // Runs a frame so that a destruction which is carried out later than the call has also
        // finished before the check.
        ph::Engine::Frame();
        // Has to come before the Instance() call below, which would fill the registration again
        // and hide a stale one.
        EXPECT_EQ(Jukebox::Registered(), nullptr);
        Jukebox* fresh = Jukebox::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetNode()->Name(), "Jukebox");
        // Removes the replacement, so the next way of destroying starts with an empty scene and no
        // registration.
        scene().DestroyImmediate(fresh->GetNode());
    }
}

TEST_F(SingletonTest, DisablingDoesNotEndTheRegistration) {
    Jukebox* j = Jukebox::Instance();
    // Both switches are turned off, the node's and the component's own. The registration follows
    // the component's existence, not its activity, so no second one may be made.
    j->GetNode()->SetActive(false);
    j->SetEnabled(false);
    EXPECT_EQ(Jukebox::Instance(), j);
}

TEST_F(SingletonTest, RegistrationEndsEvenWhenOnDestroyForgetsItsBase) {
    Forgetful* f = Forgetful::Instance();
    scene().DestroyImmediate(f->GetNode());
    EXPECT_EQ(Forgetful::Registered(), nullptr);
}

TEST_F(SingletonTest, EngineResetClearsTheInstance) {
    Jukebox::Instance();
    Forgetful::Instance();
    // Resets in the middle of the test, with both types registered. Forgetful is included because
    // its OnDestroy does not reach the base, so the reset has to clear it in another way.
    ph::Engine::Reset();
    EXPECT_EQ(Jukebox::Registered(), nullptr);
    EXPECT_EQ(Forgetful::Registered(), nullptr);
    // The new scene gets a new one (under ASan, a stale pointer would show).
    Jukebox* fresh = Jukebox::Instance();
    // A count of 1 belongs to a newly made component. The root count of 1 shows that no nodes from
    // before the reset are left beside it.
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_EQ(scene().RootCount(), 1u);
}

TEST_F(SingletonTest, ManagersGatherUnderOnePersistentGameControllerNode) {
    Courier* courier = Courier::Instance();
    // Nothing in the test made this node, so creating the first manager must have created it, tag
    // included. It is looked up by tag and then checked by name, since the two are separate
    // properties.
    ph::Node* controller = scene().FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Name(), "GameController");
    EXPECT_EQ(courier->GetNode()->Parent(), controller);
    EXPECT_EQ(courier->GetNode()->Name(), "Courier");

    Ledger* ledger = Ledger::Instance();
    // The second manager finds the node made for the first instead of adding another, so the scene
    // still has a single root.
    EXPECT_EQ(ledger->GetNode()->Parent(), controller);
    EXPECT_EQ(scene().RootCount(), 1u);

    scene().CreateNode("Level");
    // Before the load there are two roots, GameController and Level. Afterwards one is left, and
    // both managers keep their addresses, so the persistence of the parent carries its children
    // along.
    scene().LoadScene();
    EXPECT_EQ(scene().RootCount(), 1u);
    EXPECT_EQ(Courier::Instance(), courier);
    EXPECT_EQ(Ledger::Instance(), ledger);
}

TEST_F(SingletonTest, ManagersJoinAnExistingTaggedNodeNormalised) {
    // The name differs from the tag on purpose: the managers must find their parent by tag. With a
    // search by name, a second controller node would appear and the root count would be 2.
    ph::Node* existing = scene().CreateNode("Controllers");
    existing->SetTag("GameController");
    existing->SetLocalPosition({5, 6, 7});
    existing->SetLocalScale({2, 2, 2});

    // A placed manager with a placement of its own.
    ph::Node* node = scene().CreateNode("Placed");
    node->SetLocalPosition({1, 1, 1});
    node->SetLocalEulerAngles({0, 0, 45});
    node->SetLocalScale({3, 3, 3});
    // Adding the component moves the node under the tagged one and resets its local placement.
    // Position, rotation and scale were all given other values first, so a reset that forgets one
    // of them shows up below.
    node->AddComponent<Courier>();

    EXPECT_EQ(node->Parent(), existing);
    EXPECT_EQ(node->LocalPosition(), ph::Vec3(0, 0, 0));
    EXPECT_EQ(node->LocalScale(), ph::Vec3(1, 1, 1));
    EXPECT_EQ(node->LocalRotation(), ph::IdentityQuat());
    EXPECT_EQ(scene().RootCount(), 1u);
}

// Counts constructions across the whole program, which tells one lazily made object from several
// equal ones.
struct Tally {
    Tally() { ++made; }
    static inline int made = 0;
    int value = 0;
};

TEST(PlainSingleton, MadeOnceOnFirstAccess) {
    // Read before the first access, so the difference of one can be pinned on the Instance() calls
    // that follow.
    const int before = Tally::made;
    Tally& first = Singleton<Tally>::Instance();
    first.value = 7;
    EXPECT_EQ(&Singleton<Tally>::Instance(), &first);
    EXPECT_EQ(Singleton<Tally>::Instance().value, 7);
    EXPECT_EQ(Tally::made, before + 1);
}

// Rim derives from Wheel, so a search for a Wheel may be answered by a Rim. Spoke is unrelated and
// shows that each type is cached separately.
class Wheel : public ph::Component {};
class Spoke : public ph::Component {};
class Rim : public Wheel {};

class Cart : public OptimizedComponent {};

TEST_F(SingletonTest, OptimizedComponentKeepsItsPartsWhileTheyExist) {
    ph::Node* node = scene().CreateNode("cart");
    Cart* cart = node->AddComponent<Cart>();
    EXPECT_EQ(cart->CachedNode(), node);

    EXPECT_EQ(cart->Cached<Wheel>(), nullptr);  // a miss is not kept...
    Wheel* wheel = node->AddComponent<Wheel>();
    EXPECT_EQ(cart->Cached<Wheel>(), wheel);  // ...so a later part is found
    Spoke* spoke = node->AddComponent<Spoke>();
    EXPECT_EQ(cart->Cached<Spoke>(), spoke);
    // Asking for another type in between must not push the first part out of the cache.
    EXPECT_EQ(cart->Cached<Wheel>(), wheel);

    // Once the part goes, the next one of its kind is found instead.
    Rim* rim = node->AddComponent<Rim>();
    // The query right after this runs before any frame has passed, so a part has to stop counting
    // as soon as its destruction is requested, not when it is carried out.
    scene().Destroy(wheel);
    EXPECT_EQ(cart->Cached<Wheel>(), rim);
    ph::Engine::Frame();
    scene().Destroy(rim);
    ph::Engine::Frame();
    EXPECT_EQ(cart->Cached<Wheel>(), nullptr);
    // Losing the wheels must not disturb the entry of another type.
    EXPECT_EQ(cart->Cached<Spoke>(), spoke);
}

}  // namespace
