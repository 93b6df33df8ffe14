/*
 * Parses controllers from JSON text held in memory and checks both outcomes, with no engine or
 * scene running. One good text is read back through the accessors. Copies of it, each with one
 * edit, and a few short texts must fail with a message that names the controller and the faulty
 * place. The edits find their place by exact text, spacing included, so a change to the good text
 * can break cases in the table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim.h"

namespace ph {
namespace {

using ::testing::HasSubstr;

// A good controller; each bad case below breaks one thing in a copy of it.
constexpr const char* Good = R"({
  "name": "Bag",
  "parameters": [ { "name": "Drop", "type": "Trigger" }, { "name": "Open", "type": "Bool", "default": true } ],
  "states": [
    { "name": "Idle", "length": 1.0, "loop": true, "events": [ { "time": 0.5, "function": "OnBagIdle" } ] },
    { "name": "Drop", "length": 0.5, "clip": "bag_drop",
      "events": [ { "time": 0.5, "function": "OnBagDropDown", "arg": "thud" }, { "time": 0.1, "function": "OnLift" } ] }
  ],
  "transitions": [
    { "from": "Idle", "to": "Drop", "trigger": "Drop" },
    { "from": "Drop", "to": "Idle", "exitTime": 1.0 },
    { "from": "*", "to": "Idle", "conditions": [ { "parameter": "Open", "mode": "IfNot" } ] }
  ],
  "default": "Idle"
})";

// States, parameters and transitions keep the order of the JSON, so index 1 is Drop among the
// states and Open among the parameters. The size checks are ASSERTs where indexing relies on them.
TEST(AnimatorController, ReadsStatesParametersAndTransitions) {
    auto parsed = AnimatorController::Parse(Good, "Bag.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const AnimatorController& c = *parsed;
    EXPECT_EQ(c.Name(), "Bag");
    ASSERT_EQ(c.States().size(), 2u);
    const AnimatorState& drop = c.States()[1];
    EXPECT_EQ(drop.clip, "bag_drop");
    // Idle gives no "clip", so its state name serves as the clip name.
    EXPECT_EQ(c.States()[0].clip, "Idle");
    ASSERT_EQ(drop.events.size(), 2u);
    EXPECT_EQ(drop.events[0].function, "OnLift");  // sorted by time
    EXPECT_EQ(drop.events[1].arg, "thud");
    EXPECT_EQ(c.DefaultState(), 0);
    // Default values are read as numbers whatever the parameter's type, so the Bool's true comes
    // back as 1.
    EXPECT_EQ(c.Parameters()[1].defaultValue, 1);
    EXPECT_EQ(c.AnyStateTransitions().size(), 1u);
    // State 1 is Drop, whose one transition goes to Idle. The "*" transition could also leave
    // Drop, but it is kept in the any-state list and not counted here.
    EXPECT_EQ(c.TransitionsFrom(1).size(), 1u);
    // Indexes start at 0 while error messages count from 1, so this is the one the cases below
    // call "transition 2".
    EXPECT_FLOAT_EQ(c.Transitions()[1].exitTime, 1);
}

TEST(AnimatorController, MalformedControllersNameTheControllerAndThePlace) {
    struct Case {
        const char* name;
        std::string json;
        const char* place;  // part of the message that says where
    };
    // Changes the first match only. "name": "Drop" occurs first in the parameters, so the case
    // that renames the state has to search for the "length" after it as well. Text that is not
    // found is reported by the EXPECT, and then replace throws std::out_of_range.
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string s = Good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // Events are numbered as written, not as sorted: OnLift is "event 2" although its time of 0.1
    // puts it first. Moving it to 0.6 takes it past Drop's length of 0.5. Swapping "exitTime" for
    // "duration" leaves transition 2 with no trigger, condition or exit time to start it.
    const Case cases[] = {
        {"cut short", std::string(Good).substr(0, 60), "not valid JSON"},
        {"not an object", "[1, 2]", "expected an object"},
        {"no states", R"({ "states": [] })", "\"states\" must be a list"},
        {"negative length", replaced("\"length\": 0.5", "\"length\": -0.5"),
         "state 'Drop': \"length\" must be 0 or more"},
        {"length missing", replaced("\"length\": 0.5,", ""), "state 'Drop': \"length\" is missing"},
        {"length of the wrong type", replaced("\"length\": 0.5", "\"length\": \"half\""),
         "state 'Drop': \"length\" must be a number"},
        {"two states of one name",
         replaced("\"name\": \"Drop\", \"length\"", "\"name\": \"Idle\", \"length\""),
         "two states are named 'Idle'"},
        {"two parameters of one name", replaced("\"name\": \"Open\"", "\"name\": \"Drop\""),
         "two parameters are named 'Drop'"},
        {"unknown target state", replaced("\"to\": \"Drop\"", "\"to\": \"Jump\""),
         "transition 1 (Idle -> Jump): unknown state 'Jump'"},
        {"unknown source state", replaced("\"from\": \"Drop\"", "\"from\": \"Fall\""),
         "transition 2 (Fall -> Idle): unknown state 'Fall'"},
        {"unknown trigger", replaced("\"trigger\": \"Drop\"", "\"trigger\": \"Throw\""),
         "transition 1 (Idle -> Drop): unknown parameter 'Throw'"},
        {"trigger that is a bool", replaced("\"trigger\": \"Drop\"", "\"trigger\": \"Open\""),
         "parameter 'Open' is not a Trigger"},
        {"transition that can never fire", replaced("\"exitTime\": 1.0", "\"duration\": 0.1"),
         "transition 2 (Drop -> Idle): needs an \"exitTime\""},
        {"negative exit time", replaced("\"exitTime\": 1.0", "\"exitTime\": -1"),
         "\"exitTime\" must be 0 or more"},
        {"event past the end", replaced("\"time\": 0.1", "\"time\": 0.6"),
         "state 'Drop': event 2: \"time\""},
        {"event without function", replaced("\"function\": \"OnLift\"", "\"function\": \"\""),
         "state 'Drop': event 2: \"function\" must not be empty"},
        {"a typo in a member", replaced("\"exitTime\"", "\"exittime\""),
         "unknown member \"exittime\""},
        {"unknown parameter type", replaced("\"type\": \"Bool\"", "\"type\": \"Boolean\""),
         "parameter 'Open': unknown type 'Boolean'"},
        {"mode that does not fit", replaced("\"mode\": \"IfNot\"", "\"mode\": \"Greater\""),
         "condition 1: mode 'Greater' does not apply to parameter 'Open'"},
        {"default without a state", replaced("\"default\": \"Idle\"", "\"default\": \"Sleep\""),
         "\"default\" names no state: 'Sleep'"},
        {"default of the wrong type", replaced("\"default\": true", "\"default\": 3"),
         "parameter 'Open': \"default\" must be a value of the parameter's type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = AnimatorController::Parse(c.json, "Bag.json");
        // An ASSERT leaves the whole test, so a case that parses hides the ones after it; a wrong
        // message only fails its own case. The trace above tells which case it was.
        ASSERT_FALSE(parsed.Ok());
        EXPECT_THAT(parsed.Error(), HasSubstr("animator controller 'Bag.json'"));
        EXPECT_THAT(parsed.Error(), HasSubstr(c.place));
    }
}

}  // namespace
}  // namespace ph
