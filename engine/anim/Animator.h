// Animator: the component that plays an AnimatorController on its node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace ph {

// Plays one controller (layer 0): a current state whose time runs on, events
// sent to the node's components (Node::SendMessage) as their times pass, and
// transitions taken when their conditions hold. It is advanced in the frame's
// Animators step (7b) while it is active and enabled, by scaled time unless
// SetUnscaledTime(true), times Speed() and the state's own speed.
//
// Within one advance: a transition whose conditions hold is taken first (a
// trigger set since the last advance switches state at the next one), then
// time runs; a step that passes an exit time switches there and the rest of
// the step runs in the new state, and every event passed fires once, in time
// order, once per loop of a looping state, however long the step. Conditions
// are checked at the start of an advance and at exit times it passes, so one
// advance never skips through a state on conditions alone. An event at
// a state's very end fires; so does one at 0 when the state is entered.
// Triggers stay set until a transition uses them (or ResetTrigger). A
// transition with a duration cross-fades: both states run (and fire events)
// until it is over, and no other transition is taken meanwhile.
//
// Disabling keeps the state and parameters; enabling goes on from there.
//
// In a prefab (register the type first, see RegisterComponent):
//   { "type": "Animator", "controller": { ...controller JSON... },
//     "unscaledTime": false, "speed": 1.0 }
class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // Registers Animator with ComponentRegistry under "Animator". Call once at
    // start, before prefabs that carry one are instantiated.
    static void RegisterComponent();

    // --- controller ---------------------------------------------------------
    // Plays `controller` from its default state with its default parameters;
    // null stops all playing. The animator shares ownership.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The controller playing, or null.
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // --- parameters (an unknown name or a wrong type is logged and ignored) ---
    // Sets a Trigger; it stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    // Clears a Trigger that no transition has used yet.
    void ResetTrigger(std::string_view name);
    // Set a Bool, Int or Float; transitions see the value at the next advance.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    // Present values; false, 0 or 0.0 for an unknown name.
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // True when the controller has a parameter of this name and type.
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // --- states -----------------------------------------------------------------
    // Switches to `state` at once (ending any transition), at a normalized
    // time; false (logged) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Name of the state playing now (the source while a transition runs);
    // empty without a controller.
    const std::string& CurrentStateName() const;
    // True when the state playing now has this name.
    bool IsInState(std::string_view state) const { return !Empty() && CurrentStateName() == state; }
    // Seconds of one play of the current state, as authored (speeds aside).
    float GetCurrentStateLength() const;
    // Seconds of one play of the state a running transition goes to; 0 when
    // no transition runs.
    float GetNextStateLength() const;
    // True while a cross-fade runs.
    bool IsInTransition() const { return inTransition_; }
    // Seconds of the first state that plays `clip` (or is named so); 0 if none.
    float GetClipLength(std::string_view clip) const;
    // Time in the current state over its length, counting on through loops
    // (2.5: half-way through the third play); 1 for a state of length 0.
    float NormalizedTime() const;

    // --- time ---------------------------------------------------------------------
    // true: advanced by real time, so it plays on while the game is paused.
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
    bool UnscaledTime() const { return unscaledTime_; }
    // Multiplier of the animator's time; negative counts as 0.
    void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float Speed() const { return speed_; }  // 1 unless set

    // Advances by `seconds` of the animator's own time now. The frame does
    // this every Animators step; call it for a manual step (tools, tests).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class AnimatorSystem;

    struct Playing {
        int state = -1;
        double time = 0;     // seconds into the state, counting on through loops
        bool fresh = false;  // just entered: an event at 0 is still to fire
    };
    struct Value {
        bool flag = false;
        int whole = 0;
        float number = 0;
    };

    bool Empty() const { return !controller_ || playing_.state < 0; }
    int Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const;
    void Enter(Playing& p, int state, double time);
    double Normalized(const Playing& p) const;
    bool Holds(const AnimatorTransition& t) const;
    int ReadyTransition() const;
    bool IntoItself(int anyStateTransition) const;
    double SecondsToNextExit() const;
    void Begin(int transition);
    bool Run(Playing& p, double seconds);
    // An event played the animator elsewhere, gave it a new controller, or
    // switched it off: the advance that fired it must stop.
    bool Interrupted(std::uint64_t revision) const {
        return revision != revision_ || (liveAtStart_ && !IsActiveAndEnabled());
    }

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Playing playing_;
    Playing next_;
    bool inTransition_ = false;
    double transitionElapsed_ = 0;
    double transitionDuration_ = 0;
    bool unscaledTime_ = false;
    float speed_ = 1;
    std::uint64_t revision_ = 0;  // bumped by Play and SetController so a running advance stops
    bool liveAtStart_ = false;    // of the advance running now
    std::uint32_t slot_ = 0xffffffffu;  // in AnimatorSystem while live
};

}  // namespace ph
