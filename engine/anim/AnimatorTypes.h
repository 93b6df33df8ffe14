// The parts of an animator controller: states with their events, parameters,
// transitions and their conditions. Plain values, built by
// AnimatorController::Parse and read by Animator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ph {

enum class AnimatorParameterType : std::uint8_t { Trigger, Bool, Int, Float };

// How a condition compares its parameter: If/IfNot for Bool (If also for a
// Trigger), Greater/Less for Int and Float, Equals/NotEqual for Int.
enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

// A named message sent to the node's components when a state's time passes
// `time` seconds (Node::SendMessage(function, arg)).
struct AnimatorEvent {
    float time = 0;
    std::string function;
    std::string arg;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // the clip it plays; its own name unless authored
    float length = 0;  // seconds of one play at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorEvent> events;  // sorted by time
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // Bool: 0 or 1; Int: a whole number
};

struct AnimatorCondition {
    int parameter = -1;  // index in the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState;  // a state index, or AnyState
    int to = 0;
    float exitTime = -1;  // normalized time of `from` it waits for; < 0: none
    float duration = 0;   // seconds of cross-fade; 0 switches at once
    std::vector<AnimatorCondition> conditions;
};

}  // namespace ph
