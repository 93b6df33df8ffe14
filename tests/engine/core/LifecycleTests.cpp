// Component lifecycle: the order of callbacks, activity, deferred destruction
// and the scene change, driven through real frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace ph {
namespace {

// Runs the engine frame by frame and checks which component callbacks fire, how often and in what
// order. Recorder appends each callback to this shared list under its own name, and its hooks let
// a case destroy, add or switch off things in the middle of an update. The list is a global so
// that it outlives the components: resetting the engine destroys them, and their last callbacks
// still write here. The fixture therefore resets first and clears the list second.
std::vector<std::string> events;

// Records every callback as "<name>.<callback>"; hooks let a case act from
// inside a callback.
class Recorder : public Component {
public:
    // The name prefixes the entries and need not match the node's: a recorder added as "late" to
    // node "a" logs "late.Update".
    explicit Recorder(std::string n = "r") : name(std::move(n)) {}
    std::string name;
    // The hooks are empty unless a case sets them, and calling an empty std::function throws, so
    // each is tested before its call.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onDestroy;
    int updates = 0;

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override {
        Add("Start");
        if (onStart) onStart(*this);
    }
    // Counts and records before running the hook, so whatever the hook sets off lands in the list
    // after this component's own entry.
    void Update() override {
        ++updates;
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override {
        Add("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    bool HandleMessage(std::string_view method, std::string_view arg) override {
        if (method != "Ping") return false;
        Add("Ping:" + std::string(arg));
        return true;
    }

private:
    void Add(const std::string& what) { events.push_back(name + "." + what); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // With a fixed step, time is a matter of counting frames: 30 frames are half a second
        // however fast the test runs.
        Engine::SetFixedFrameStep(1.0 / 60);
        events.clear();
    }
    void TearDown() override { Engine::Reset(); }

    // Under an active parent, or none, Awake and OnEnable are already in the list when this
    // returns.
    Recorder* Make(const std::string& name, Node* parent = nullptr) {
        Node* n = scene().CreateNode(name, parent);
        return n->AddComponent<Recorder>(name);
    }
    Scene& scene() { return Engine::GetScene(); }
    using Events = std::vector<std::string>;
};

TEST_F(LifecycleTest, OrderOverTwoFramesAndDestroy) {
    Node* n = scene().CreateNode("a");
    n->AddComponent<Recorder>("a");
    EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable"}));
    events.clear();

    // Start has waited for this first frame, where it comes just ahead of the first Update; the
    // second frame must not repeat it.
    Engine::Frame();
    Engine::Frame();
    EXPECT_EQ(events, (Events{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    events.clear();

    scene().Destroy(n);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    Engine::Frame();
    EXPECT_EQ(events, (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene().RootCount(), 0u);
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivated) {
    Node* n = scene().CreateNode("a");
    // Has to come before AddComponent, which on an active node would run Awake at once.
    n->SetActive(false);
    n->AddComponent<Recorder>("a");
    Engine::Frame();
    EXPECT_TRUE(events.empty());
    n->SetActive(true);
    Engine::Frame();
    EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivityReachesChildren) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->GetNode());
    Engine::Frame();
    events.clear();
    parent->GetNode()->SetActive(false);
    EXPECT_EQ(events, (Events{"p.OnDisable", "c.OnDisable"}));
    // Only the parent's own flag changed. The child keeps its own, which is why switching the
    // parent back on revives it without a call on the child.
    EXPECT_FALSE(child->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(child->GetNode()->ActiveSelf());
    events.clear();
    Engine::Frame();
    EXPECT_TRUE(events.empty());
    parent->GetNode()->SetActive(true);
    EXPECT_EQ(events, (Events{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceWhenReEnabled) {
    Recorder* r = Make("a");
    // Awake has already run inside Make, but Start is still owed. It must come with the first
    // enabled frame and not again after the later off and on, so two of the three frames give an
    // update.
    r->SetEnabled(false);
    Engine::Frame();
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Engine::Frame();
    r->SetEnabled(false);
    r->SetEnabled(true);
    Engine::Frame();
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.Start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.Awake"), 1);
    EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, DestroyingOwnNodeFromUpdateIsSafe) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // The node goes at the end of the frame, not inside the callback, so the rest of this Update
    // still runs on a live component. The one root left is b, which is updated in both frames.
    a->onUpdate = [this](Recorder& self) {
        scene().Destroy(self.GetNode());
        scene().Destroy(self.GetNode());  // asked twice: still destroyed once
    };
    Engine::Frame();
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(scene().RootCount(), 1u);
    Engine::Frame();
    EXPECT_EQ(b->updates, 2);
}

TEST_F(LifecycleTest, SwitchingOffALaterComponentDuringUpdateSkipsIt) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Engine::Frame();
    // Components update in the order they were made, so a switches b off before b's turn in the
    // second frame, and b stays at one update.
    a->onUpdate = [b](Recorder&) { b->GetNode()->SetActive(false); };
    Engine::Frame();
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(a->updates, 2);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Recorder* a = Make("a");
    Recorder* added = nullptr;
    a->onUpdate = [&](Recorder& self) {
        // Without this guard every frame would add another component, and the pointer would move
        // on to the newest one.
        if (added) return;
        added = self.GetNode()->AddComponent<Recorder>("late");
    };
    Engine::Frame();
    EXPECT_EQ(added->updates, 0);
    Engine::Frame();
    EXPECT_EQ(added->updates, 1);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsScaledTime) {
    Recorder* a = Make("a");
    // Half a second is 30 frames. The first 20 fall short, the 60 at time scale 0 add nothing, and
    // the last 11 make 31, one to spare against rounding.
    scene().Destroy(a->GetNode(), 0.5f);
    for (int i = 0; i < 20; ++i) Engine::Frame();  // 1/3 s
    EXPECT_EQ(scene().RootCount(), 1u);
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) Engine::Frame();
    EXPECT_EQ(scene().RootCount(), 1u) << "paused time does not count";
    Time::SetTimeScale(1);
    for (int i = 0; i < 11; ++i) Engine::Frame();
    EXPECT_EQ(scene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedAncestorTakesDelayedDescendantsAlong) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->GetNode());
    // The child's request is due after 300 frames, but its parent takes it along in the first.
    // Running 400 more passes the due time, when a request still held would act on a node that is
    // gone.
    scene().Destroy(child->GetNode(), 5);
    scene().Destroy(parent->GetNode());
    Engine::Frame();
    EXPECT_EQ(scene().RootCount(), 0u);
    for (int i = 0; i < 400; ++i) Engine::Frame();  // the child's old request must not fire
    EXPECT_EQ(std::count(events.begin(), events.end(), "c.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyedComponentIsNotFoundAtOnce) {
    Recorder* a = Make("a");
    Node* n = a->GetNode();
    scene().Destroy(a);
    // A component marked for destruction is skipped by lookup straight away, though it leaves the
    // node only with the next frame. A replacement can thus be added and found in the meantime.
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    auto* fresh = n->AddComponent<Recorder>("fresh");
    EXPECT_EQ(n->GetComponent<Recorder>(), fresh);
    Engine::Frame();
    EXPECT_EQ(n->ComponentCount(), 1u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "fresh.OnDestroy"), 0);
}

TEST_F(LifecycleTest, SceneChangeKeepsOnlyKeptRoots) {
    Recorder* kept = Make("kept");
    Recorder* child = Make("child", kept->GetNode());
    Make("gone");
    // Done while the child still hangs below the kept node. Had it stayed there, one root would be
    // left after the load instead of two.
    scene().KeepAcrossLoads(child->GetNode());  // becomes a kept root
    scene().KeepAcrossLoads(kept->GetNode());
    scene().LoadScene();
    EXPECT_EQ(scene().RootCount(), 2u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "gone.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ResetDestroysEverythingWithCallbacks) {
    Recorder* a = Make("a");
    a->onDestroy = [](Recorder& self) {
        // Game code may still look at the scene while it goes.
        EXPECT_EQ(&self.GetNode()->GetScene(), &Engine::GetScene());
    };
    Engine::Frame();
    Engine::Reset();
    EXPECT_EQ(events.back(), "a.OnDestroy");
    EXPECT_EQ(Engine::GetScene().RootCount(), 0u);
    EXPECT_EQ(Time::FrameCount(), 0);
}

TEST_F(LifecycleTest, MessagesReachHandlersEvenWhenInactive) {
    Recorder* a = Make("a");
    a->GetNode()->SetActive(false);
    // Drops the Awake, OnEnable and OnDisable entries, so only what the messages cause is
    // compared.
    events.clear();
    EXPECT_TRUE(a->GetNode()->SendMessage("Ping", "x"));
    EXPECT_FALSE(a->GetNode()->SendMessage("Nope"));
    EXPECT_EQ(events, (Events{"a.Ping:x"}));
}

TEST_F(LifecycleTest, ManyTogglesKeepOneUpdateEach) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 300; ++i) all.push_back(Make("n" + std::to_string(i)));
    Engine::Frame();
    for (int round = 0; round < 3; ++round) {
        // Every second component goes off and on three times with no frame between, which must
        // neither lose its place in the update list nor enter it twice.
        for (std::size_t i = 0; i < all.size(); i += 2) all[i]->SetEnabled(false);
        for (std::size_t i = 0; i < all.size(); i += 2) all[i]->SetEnabled(true);
    }
    for (std::size_t i = 0; i < all.size(); i += 3) all[i]->GetNode()->SetActive(false);
    Engine::Frame();
    // Indices 0, 3, 6 and so on up to 297 are switched off, 100 of 300, so 200 stay live. Those
    // 100 keep their one update from the first frame; the others reach two.
    EXPECT_EQ(scene().LiveComponentCount(), all.size() - 100);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->updates, i % 3 == 0 ? 1 : 2) << i;
}

// A component that needs only Start, like a physics body.
class StartOnly : public Recorder {
public:
    // Opts out in the constructor, before the component can be given its first frame. The using
    // declaration lets a case call the setter from outside.
    StartOnly() : Recorder("quiet") { SetReceivesUpdates(false); }
    using Component::SetReceivesUpdates;
};

TEST_F(LifecycleTest, OptedOutComponentsStartButGetNoUpdates) {
    Node* n = scene().CreateNode("q");
    auto* quiet = n->AddComponent<StartOnly>();
    Engine::Frame();
    EXPECT_EQ(quiet->updates, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "quiet.Start"), 1);
    EXPECT_EQ(scene().LiveComponentCount(), 0u);
    quiet->SetReceivesUpdates(true);
    Engine::Frame();
    EXPECT_EQ(quiet->updates, 1);
    // Switching off while disabled, then enabling, keeps it out.
    quiet->SetEnabled(false);
    // Enabling must respect the choice made while disabled, and not put the component back among
    // the updated ones just because it was there before.
    quiet->SetReceivesUpdates(false);
    quiet->SetEnabled(true);
    Engine::Frame();
    EXPECT_EQ(quiet->updates, 1);
    EXPECT_EQ(scene().LiveComponentCount(), 0u);
}

}  // namespace
}  // namespace ph
