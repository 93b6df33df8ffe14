// AnimatorController: the authored state machine an Animator plays, read
// from JSON.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorTypes.h"
#include "engine/core/Result.h"

namespace ph {

// States (with lengths, looping, events), parameters and transitions, checked
// when read and never changed after; animators share one through a
// shared_ptr. The form:
//
//   { "name": "Bag",                                  optional
//     "default": "Idle",                              optional: the first state
//     "parameters": [ { "name": "Drop", "type": "Trigger" },   Trigger, Bool, Int, Float
//                     { "name": "Open", "type": "Bool", "default": false } ],
//     "states": [ { "name": "Idle", "length": 1.0, "loop": true,
//                   "clip": "bag_idle", "speed": 1.0,           optional
//                   "events": [ { "time": 0.5, "function": "OnBagDropDown", "arg": "" } ] } ],
//     "transitions": [
//       { "from": "Idle", "to": "Drop", "trigger": "Drop" },
//       { "from": "Drop", "to": "Idle", "exitTime": 1.0 },
//       { "from": "*", "to": "Open", "duration": 0.25,
//         "conditions": [ { "parameter": "Open", "mode": "If" } ] } ] }
//
// Lengths and event times are seconds; an event time lies within [0, length].
// "exitTime" is the normalized time of the source state (1 = its end; loops
// count on: 2.5 is half-way through its third play). A transition needs an
// exit time or a condition; "trigger" is short for an If condition on a
// Trigger. "from": "*" is any state; those are checked before the state's
// own, each list in authored order. One of them leads into the state already
// playing only when it uses a trigger (so a Bool that stays true does not
// restart the state on every step). Unknown members are errors, so a typo
// does not pass silently.
class AnimatorController {
public:
    // Reads a controller from JSON text. `name` (typically the file it came
    // from) names it in error messages, which also name the state, parameter
    // or transition at fault.
    static Result<AnimatorController> Parse(std::string_view jsonText, std::string name);
    // The same from a JSON value already read (an inline prefab field).
    static Result<AnimatorController> FromJson(const nlohmann::json& document, std::string name);

    // The authored "name", or the name given to Parse when there is none.
    const std::string& Name() const { return name_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    // Index of the state an animator starts in.
    int DefaultState() const { return defaultState_; }
    // Index of the state or parameter with this name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // Indices into Transitions(): those from any state, and those from `state`.
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }
    const std::vector<int>& TransitionsFrom(int state) const {
        return fromState_[static_cast<std::size_t>(state)];
    }

private:
    AnimatorController() = default;

    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;
};

}  // namespace ph
