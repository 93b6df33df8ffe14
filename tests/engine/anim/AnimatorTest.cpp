/*
 * Plays a small controller on an animator inside a running engine and checks its state, its
 * normalized time and the events it sends. Tests move time either by whole frames of a fixed step
 * or by calling Advance directly, in which case the frame count stands still and events are logged
 * as "f0". Events handled by the fixture's listener end up in one list and logged errors in
 * another, and the tests compare these with what the step sizes predict. The fixture resets the
 * engine around each test, so frame numbers start again from the same point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace ph {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Receives animation events and writes "f<frame> <function> <arg>".
class Listener : public Component {
public:
    // Not owned. It must be set before the first event arrives, since HandleMessage uses it
    // unchecked.
    std::vector<std::string>* events = nullptr;
    // Runs after the event is recorded, so an event shows in the list even when this hook throws,
    // replays the animator or replaces its controller. May be left empty.
    std::function<void(std::string_view)> onEvent;

protected:
    bool HandleMessage(std::string_view method, std::string_view arg) override {
        std::string line = "f" + std::to_string(Time::FrameCount()) + " " + std::string(method);
        if (!arg.empty()) line += " " + std::string(arg);
        events->push_back(line);
        if (onEvent) onEvent(method);
        // True marks the event as handled; a node where no component does so gets an error logged
        // instead.
        return true;
    }
};

// A component whose Update runs a test hook (to set triggers mid-frame).
class Hook : public Component {
public:
    std::function<void()> onUpdate;

protected:
    // Runs before the animator advances in the same frame, which is what lets a trigger set here
    // take effect at once.
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Drop and Open each name both a parameter and a state. Idle has events at both ends of its loop,
// so a wrap fires two at once. Only the move to Open has a duration and so cross-fades, and the
// move to Rich needs both of its conditions.
constexpr const char* BagController = R"({
  "name": "Bag",
  "parameters": [ { "name": "Drop", "type": "Trigger" }, { "name": "Open", "type": "Bool" },
                  { "name": "Coins", "type": "Int" }, { "name": "Fill", "type": "Float" } ],
  "states": [
    { "name": "Idle", "length": 1.0, "loop": true,
      "events": [ { "time": 0, "function": "IdleStart" }, { "time": 0.25, "function": "IdleQuarter" },
                  { "time": 1.0, "function": "IdleEnd" } ] },
    { "name": "Drop", "length": 0.5, "clip": "bag_drop",
      "events": [ { "time": 0.5, "function": "OnBagDropDown", "arg": "thud" } ] },
    { "name": "Open", "length": 0.25 },
    { "name": "Rich", "length": 2.0, "loop": true }
  ],
  "transitions": [
    { "from": "Idle", "to": "Drop", "trigger": "Drop" },
    { "from": "Drop", "to": "Idle", "exitTime": 1.0 },
    { "from": "*", "to": "Open", "duration": 0.25, "conditions": [ { "parameter": "Open", "mode": "If" } ] },
    { "from": "Open", "to": "Idle", "conditions": [ { "parameter": "Open", "mode": "IfNot" } ] },
    { "from": "Idle", "to": "Rich", "conditions": [ { "parameter": "Coins", "mode": "Greater", "threshold": 9 },
                                                    { "parameter": "Fill", "mode": "Less", "threshold": 0.5 } ] }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the frame count back to 0, on which the expected "f1" and "f0" prefixes depend.
        Engine::Reset();
        // At 60 frames a second, 15 frames are 0.25 s and 30 are 0.5 s; the frame counts in the
        // tests are worked out from this.
        Engine::SetFixedFrameStep(1.0 / 60);
        // Keeps errors only, so tests can count them exactly. The sink captures this fixture and
        // must not outlive it.
        Log::SetSink([this](LogSeverity severity, std::string_view line) {
            if (severity == LogSeverity::Error) errors.emplace_back(line);
        });
        bag = Engine::GetScene().CreateNode("Bag");
        listener = bag->AddComponent<Listener>();
        listener->events = &events;
        animator = Make(bag, BagController);
    }
    void TearDown() override {
        // The engine goes first, while the sink and the lists it and the listener write to still
        // exist. The sink is then removed because it points into this fixture.
        Engine::Reset();
        Log::SetSink({});
    }

    // Text that does not parse fails the test with the parser's message and gives null. The result
    // is shared, so an animator can keep a controller alive for as long as it needs it.
    static std::shared_ptr<const AnimatorController> Controller(const char* json) {
        auto parsed = AnimatorController::Parse(json, "test");
        EXPECT_TRUE(parsed.Ok()) << parsed.Error();
        if (!parsed.Ok()) return nullptr;
        return std::make_shared<const AnimatorController>(std::move(parsed).Value());
    }
    static Animator* Make(Node* node, const char* json) {
        Animator* a = node->AddComponent<Animator>();
        a->SetController(Controller(json));
        return a;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Frame();
    }

    std::vector<std::string> events;
    std::vector<std::string> errors;
    Node* bag = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

// --- transitions ----------------------------------------------------------------

TEST_F(AnimatorTest, ATriggerSetInUpdateSwitchesInThatFramesAdvanceAndIsUsedUp) {
    Hook* hook = bag->AddComponent<Hook>();
    hook->onUpdate = [&] {
        // Set once only, on frame 3, so a later return to Drop could only come from a trigger that
        // was kept.
        if (Time::FrameCount() == 3) animator->SetTrigger("Drop");
    };
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Drop");
    Frames(30);  // Drop lasts 0.5 s and leaves at its end
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // the trigger was used, not kept
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItOrItIsReset) {
    animator->Play("Open");
    animator->SetTrigger("Drop");  // Open has no transition on Drop; it stays set
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // Open -> Idle since Open is false
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Drop");

    // Play leaves Drop at once, without waiting for its exit time.
    animator->Play("Open");
    animator->SetTrigger("Drop");
    animator->ResetTrigger("Drop");
    // Had the trigger still been set, two frames would be enough to go through Idle into Drop, as
    // above.
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnExitTimeSwitchesOnTheFrameItIsPassedAndKeepsTheRest) {
    animator->Play("Drop");
    // 29 frames are 29/60 s of Drop's 0.5 s, which is 29/30 of its length. The next frame lands
    // exactly on the end and leaves nothing over for Idle.
    Frames(29);
    EXPECT_EQ(animator->CurrentStateName(), "Drop");
    EXPECT_NEAR(animator->NormalizedTime(), 29.0f / 30, 1e-5f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(animator->NormalizedTime(), 0, 1e-5f);

    // A step that passes the exit carries the time beyond it into Idle.
    animator->Play("Drop");
    // Drop takes 0.5 s of the 0.8 s, and the other 0.3 s is 0.3 of Idle's one-second length.
    animator->Advance(0.8f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndFloats) {
    // 10 is above the threshold of 9, so this condition holds from the start and Fill alone holds
    // the transition back.
    animator->SetInteger("Coins", 10);
    animator->SetFloat("Fill", 0.75f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // Fill is not below 0.5
    animator->SetFloat("Fill", 0.25f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Rich");

    // The animator is in Rich, which has no transition of its own; the "*" one still applies.
    animator->SetBool("Open", true);  // from any state
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetInteger("Coins"), 10);
    EXPECT_TRUE(animator->GetBool("Open"));
}

TEST_F(AnimatorTest, ACrossFadeReportsTheStateItGoesToUntilItEnds) {
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 1.0f);
    // With no cross-fade running there is no next state, and its length reads as 0.
    EXPECT_FLOAT_EQ(animator->GetNextStateLength(), 0);
    animator->SetBool("Open", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetNextStateLength(), 0.25f);
    // 14 frames in all, about 0.233 s, just short of the 0.25 s duration.
    Frames(13);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(1);  // 15 frames: 0.25 s of cross-fade, counting the frame it began
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 0.25f);
    EXPECT_FLOAT_EQ(animator->GetNextStateLength(), 0);

    // Looks up by clip name: "bag_drop" is Drop's clip, while Rich names no clip and is found
    // under its state name. An unknown name gives 0.
    EXPECT_FLOAT_EQ(animator->GetClipLength("bag_drop"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Rich"), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Nothing"), 0);
}

// --- events ------------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireOnTheFrameTheirTimeIsPassedOncePerLoop) {
    // 76 frames are about 1.27 s. The event at time 0 fires on the first frame. On frame 60 the
    // loop wraps, and the old pass fires its end event before the new one fires its start. The
    // quarter event comes round again 15 frames later.
    Frames(76);
    EXPECT_THAT(events, ElementsAre("f1 IdleStart", "f15 IdleQuarter", "f60 IdleEnd",
                                    "f60 IdleStart", "f75 IdleQuarter"));
}

TEST_F(AnimatorTest, EventTimesHoldWhateverTheFrameStep) {
    struct Case {
        double step;
        const char* state;
        int frame;  // the frame its last event fires
    };
    // The frame is 0.5 s divided by the step, rounded up: 25 for 1/50, and 2 for 0.3, where one
    // step reaches 0.3 s and the second passes the event at 0.6 s.
    const Case cases[] = {
        {1.0 / 60, "Drop", 30}, {1.0 / 50, "Drop", 25}, {1.0 / 30, "Drop", 15}, {0.3, "Drop", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps of " << c.step);
        Engine::SetFixedFrameStep(c.step);
        events.clear();
        animator->Play(c.state);
        // The frame count runs on from case to case, so the expected frame is counted from here;
        // the second case starts at 30 and expects f55.
        const auto start = Time::FrameCount();
        Frames(c.frame);
        // Only the drop's event: Idle's entry follows it in the same frame.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], "f" + std::to_string(start + c.frame) + " OnBagDropDown thud");
    }
}

TEST_F(AnimatorTest, ALargeStepFiresEveryEventItPassesInOrder) {
    // Two full loops of Idle with three events each, then 0.6 s of a third, which passes the first
    // two events again.
    animator->Advance(2.6f);
    EXPECT_THAT(events,
                ElementsAre("f0 IdleStart", "f0 IdleQuarter", "f0 IdleEnd", "f0 IdleStart",
                            "f0 IdleQuarter", "f0 IdleEnd", "f0 IdleStart", "f0 IdleQuarter"));
    events.clear();
    animator->Play("Drop");
    animator->SetTrigger("Drop");  // picked up again once back in Idle
    animator->Advance(0.75f);      // Drop's end, then a quarter second of Idle
    EXPECT_THAT(events, ElementsAre("f0 OnBagDropDown thud", "f0 IdleStart", "f0 IdleQuarter"));
    // The step spends its last 0.25 s in Idle and ends there, so the waiting trigger has not been
    // used within this call.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnEventHandlerThatReplaysTheAnimatorStopsTheOldStep) {
    listener->onEvent = [&](std::string_view method) {
        // Drops what is left of the step. If the old step went on, IdleEnd would follow, and if
        // the remaining 2.75 s were spent on Drop, its own event would fire.
        if (method == "IdleQuarter") animator->Play("Drop");
    };
    animator->Advance(3);
    EXPECT_THAT(events, ElementsAre("f0 IdleStart", "f0 IdleQuarter"));
    EXPECT_EQ(animator->CurrentStateName(), "Drop");

    // A new controller from inside an event: the old one must outlive the
    // step that was playing it.
    events.clear();
    listener->onEvent = [&](std::string_view method) {
        if (method != "IdleStart") return;
        // The new controller gives no "default", and its only state is the one played.
        animator->SetController(Controller(R"({ "states": [ { "name": "Shut", "length": 1 } ] })"));
    };
    animator->Play("Idle");
    animator->Advance(3);
    EXPECT_THAT(events, ElementsAre("f0 IdleStart"));
    EXPECT_EQ(animator->CurrentStateName(), "Shut");
    // Brings Idle back for the last part. The handler still in place acts only on IdleStart, and
    // setting a controller does not send that event by itself.
    animator->SetController(Controller(BagController));

    events.clear();
    listener->onEvent = [&](std::string_view) { animator->SetEnabled(false); };
    animator->SetEnabled(true);
    animator->Play("Idle");
    // Long enough to pass IdleQuarter on frame 15 and IdleEnd on frame 60 if the animator were
    // still on. The parts above used Advance, so these are the test's first frames.
    Frames(70);
    EXPECT_THAT(events, ElementsAre("f1 IdleStart"));  // switched off by its own first event
}

TEST_F(AnimatorTest, AnEventNobodyHandlesOrThatThrowsIsLoggedAndPlayGoesOn) {
    Node* bare = Engine::GetScene().CreateNode("Bare");
    // This node has no Listener, so its events find no handler.
    Animator* lonely = Make(bare, BagController);
    listener->onEvent = [](std::string_view) { throw std::runtime_error("torn"); };
    // Passes IdleStart on frame 1 and IdleQuarter on frame 15. An exception that escaped the
    // animator would end the test here.
    Frames(16);
    EXPECT_EQ(lonely->CurrentStateName(), "Idle");
    ASSERT_EQ(errors.size(), 4u);  // two events each on both animators
    EXPECT_THAT(errors, Contains(HasSubstr("no component handles event 'IdleStart'")));
    EXPECT_THAT(errors, Contains(HasSubstr("torn")));
}

// --- time -------------------------------------------------------------------------------

TEST_F(AnimatorTest, AnUnscaledAnimatorRunsWhilePausedAndAScaledOneStands) {
    Node* menu = Engine::GetScene().CreateNode("Menu");
    Animator* unscaled = Make(menu, BagController);
    unscaled->SetUnscaledTime(true);
    // The scaled animator now gets steps of zero length, which still fire the event at time 0. The
    // unscaled one moves 30/60 s. Its node has no Listener, so its events do not mix with those
    // checked below.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(unscaled->NormalizedTime(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    EXPECT_THAT(events, ElementsAre("f1 IdleStart"));  // entry only: no time passed

    Time::SetTimeScale(1);
    animator->SetSpeed(2);
    // 15 frames are 0.25 s, doubled by the speed to 0.5 s of Idle.
    Frames(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateAndGoesOnWhenEnabled) {
    Frames(30);
    animator->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
    animator->SetEnabled(true);
    // Adds 0.25 to the 0.5 held while disabled. The 30 frames in between are not made up for, or
    // Idle would have wrapped.
    Frames(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.75f, 1e-5f);
}

// --- parameters and authoring ----------------------------------------------------------

TEST_F(AnimatorTest, ParametersAreFoundByNameAndType) {
    struct Case {
        const char* name;
        AnimatorParameterType type;
        bool has;
    };
    const Case cases[] = {{"Drop", AnimatorParameterType::Trigger, true},
                          {"Drop", AnimatorParameterType::Bool, false},
                          {"Coins", AnimatorParameterType::Int, true},
                          {"Fill", AnimatorParameterType::Float, true},
                          {"Lid", AnimatorParameterType::Trigger, false}};
    // Name and type must both match. Asking for something absent logs nothing, as the exact error
    // count below also shows.
    for (const Case& c : cases) EXPECT_EQ(animator->HasParameter(c.name, c.type), c.has) << c.name;

    // Three bad calls, each logging one error in this order: an unknown name, a known name of
    // another type, and an unknown state, for which Play also returns false.
    animator->SetTrigger("Lid");
    animator->SetBool("Drop", true);
    EXPECT_FALSE(animator->Play("Fly"));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("no parameter 'Lid'"));
    EXPECT_THAT(errors[1], HasSubstr("'Drop' is a Trigger, not a Bool"));
    EXPECT_THAT(errors[2], HasSubstr("no state 'Fly'"));
}

TEST_F(AnimatorTest, APrefabCarriesAnInlineControllerAndAFaultInItNamesThePlace) {
    // Comes before the prefab is made, since the prefab refers to the component by its type name.
    Animator::RegisterComponent();
    const std::string good =
        std::string(R"({ "name": "Coin", "root": { "name": "Coin", "components": [
        { "type": "Animator", "unscaledTime": true, "speed": 2, "controller": )") +
        BagController + "} ] } }";
    auto prefab = Prefab::Parse(good, "coin.prefab");
    ASSERT_TRUE(prefab.Ok()) << prefab.Error();
    auto coin = prefab->Instantiate();
    ASSERT_TRUE(coin.Ok()) << coin.Error();
    Animator* a = (*coin)->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->UnscaledTime());
    EXPECT_FLOAT_EQ(a->Speed(), 2);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // 0.25 s at the prefab's speed of 2 gives 0.5 s, half of Idle.
    Frames(15);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);

    std::string bad = good;
    // 13 is the length of the text searched for. Its first match is in Drop, since Idle before it
    // has a length of 1.0.
    bad.replace(bad.find("\"length\": 0.5"), 13, "\"length\": -1");
    auto broken = Prefab::Parse(bad, "coin.prefab");
    // The prefab still parses; the fault in the controller comes out only when it is instantiated.
    ASSERT_TRUE(broken.Ok());
    auto none = broken->Instantiate();
    ASSERT_FALSE(none.Ok());
    // The message has to lead from the prefab down to the member. The inline controller goes by
    // its own "name", Bag.
    for (const char* part : {"prefab 'coin.prefab'", "component 'Animator'", "field 'controller'",
                             "animator controller 'Bag'", "state 'Drop'", "\"length\""})
        EXPECT_THAT(none.Error(), HasSubstr(part));
}

}  // namespace
}  // namespace ph
