/*
 * Runs a state machine over time for one node. SetController and Play put the animator into a
 * state, the parameter setters store values, and Advance does the rest: it spends a step of
 * seconds by taking ready transitions, running states and sending the events they pass. Controller
 * data is only read here; what changes is the parameter values, the state playing, the fade target
 * and a revision counter. An event handler may call back into the animator in the middle of a
 * step, so Play and SetController raise the counter, and Run and Advance stop once it has moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"

namespace ph {

namespace {
// Frame steps are floats, so summed they land a hair off a round time; this
// is far below a frame and makes an event at 1 s fire on the 50th frame of
// 1/50 s rather than the 51st.
constexpr double TimeEpsilon = 1e-6;

// Loops of one state walked in one advance at most; a longer stall fires the
// events of the last ones only, rather than hang the frame.
constexpr std::int64_t MostLoopsPerAdvance = 1000;

// Transitions taken in one advance at most: a ring of states that take no
// time would otherwise spin for ever.
constexpr int MostPassesPerAdvance = 64;

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string NoName;

// Rethrows the stored exception, because a catch clause is what recovers its type and so its
// message.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "Trigger";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Float:
            return "Float";
    }
    // Reached only by a value that has no case above.
    return "?";
}
}  // namespace

Animator::~Animator() {
    // Covers an animator that still holds a slot in the system when it is destroyed.
    if (slot_ != AnimatorSystem::NoSlot) AnimatorSystem::Remove(*this);
}

void Animator::RegisterComponent() {
    ComponentRegistry::Register<Animator>("Animator");
}

void Animator::OnEnable() {
    AnimatorSystem::Add(*this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(*this);
}

// Fields take effect in the order read, so a failure at "speed" comes after a new controller has
// already been set.
Result<void> Animator::ReadFields(const PrefabFields& fields) {
    const nlohmann::json& json = fields.Json();
    if (json.contains("controller")) {
        const nlohmann::json& authored = json.at("controller");
        if (!authored.is_object()) return Fail("field 'controller': expected a controller object");
        // The name serves as the label in error messages. One that is not text falls back to
        // "inline" here, and FromJson then rejects it under that label.
        const bool named = authored.contains("name") && authored.at("name").is_string();
        auto controller = AnimatorController::FromJson(
            authored, named ? authored.at("name").get<std::string>() : "inline");
        if (!controller) return Fail("field 'controller': " + controller.Error());
        SetController(std::make_shared<const AnimatorController>(std::move(controller).Value()));
    }
    if (auto r = fields.Read("unscaledTime", unscaledTime_); !r) return r;
    // Read into a local so that the value passes through SetSpeed, which turns a negative speed
    // into 0.
    float speed = speed_;
    if (auto r = fields.Read("speed", speed); !r) return r;
    SetSpeed(speed);
    return {};
}

// --- controller and parameters -------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Tells an Advance further up the call stack, whose event led here, to stop rather than go on
    // with the old state.
    ++revision_;
    inTransition_ = false;
    values_.clear();
    // Resets the state index to -1, so with a null controller Empty() holds and Advance does
    // nothing.
    playing_ = {};
    if (!controller_) return;
    // Builds one value per parameter in the controller's order; the same index then serves both
    // lists, and Holds and the setters rely on that.
    for (const AnimatorParameter& p : controller_->Parameters()) {
        Value v;
        // Only a Bool can start out set; a Trigger starts clear. The other two members are filled
        // whatever the type, and the parameter's type decides which one is read later.
        v.flag = p.type == AnimatorParameterType::Bool && p.defaultValue != 0;
        v.whole = static_cast<int>(p.defaultValue);
        v.number = p.defaultValue;
        values_.push_back(v);
    }
    // Entry events do not fire here but in the first Run of the next advance, because Enter only
    // marks the state as fresh.
    Enter(playing_, controller_->DefaultState(), 0);
}

// Finds a parameter for the setters and getters and returns its index into values_, or -1 after
// logging the reason. The caller's method name goes into the message, so a misspelt name can be
// traced to the call that used it.
int Animator::Parameter(std::string_view name, AnimatorParameterType type,
                        const char* caller) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    const std::string who =
        "Animator::" + std::string(caller) + " on '" + GetNode()->Name() + "': ";
    if (index < 0) {
        Log::Error(who + "no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual =
        controller_->Parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Log::Error(who + "parameter '" + std::string(name) + "' is a " + TypeName(actual) +
                   ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<std::size_t>(i)].flag = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<std::size_t>(i)].flag = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<std::size_t>(i)].whole = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        values_[static_cast<std::size_t>(i)].number = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].whole : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

// Makes the same check as Parameter but without logging, so code can ask for a parameter that may
// not exist.
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    return index >= 0 && controller_->Parameters()[static_cast<std::size_t>(index)].type == type;
}

// --- states ----------------------------------------------------------------------

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    // An unknown state leaves the present one playing, along with a running transition.
    if (index < 0) {
        Log::Error("Animator::Play on '" + GetNode()->Name() + "': no state '" +
                   std::string(state) + "'");
        return false;
    }
    ++revision_;
    inTransition_ = false;
    const double length = controller_->States()[static_cast<std::size_t>(index)].length;
    // Turns plays into seconds: 2.5 on a state of 2 s starts at 5 s, half-way through the third
    // play. Negative input starts at 0, and a state of length 0 starts at 0 whatever is asked.
    Enter(playing_, index, std::max(0.0f, normalizedTime) * length);
    return true;
}

const std::string& Animator::CurrentStateName() const {
    return Empty() ? NoName : controller_->States()[static_cast<std::size_t>(playing_.state)].name;
}

float Animator::GetCurrentStateLength() const {
    return Empty() ? 0.0f : controller_->States()[static_cast<std::size_t>(playing_.state)].length;
}

float Animator::GetNextStateLength() const {
    // next_ keeps its old contents after a fade ends, so inTransition_ has to be checked before it
    // is read.
    return Empty() || !inTransition_
               ? 0.0f
               : controller_->States()[static_cast<std::size_t>(next_.state)].length;
}

float Animator::GetClipLength(std::string_view clip) const {
    if (!controller_) return 0;
    for (const AnimatorState& s : controller_->States())
        if (s.clip == clip || s.name == clip) return s.length;
    return 0;
}

float Animator::NormalizedTime() const {
    return Empty() ? 0.0f : static_cast<float>(Normalized(playing_));
}

// Leaves revision_ and inTransition_ alone, since Begin also uses it inside a running advance,
// where a raised revision would stop that advance.
void Animator::Enter(Playing& p, int state, double time) {
    p.state = state;
    p.time = time;
    p.fresh = true;
}

// Needs a valid state index; NormalizedTime checks Empty() first. At 5 s into a state of 2 s the
// result is 2.5.
double Animator::Normalized(const Playing& p) const {
    const double length = controller_->States()[static_cast<std::size_t>(p.state)].length;
    return length > 0 ? p.time / length : 1.0;
}

// --- advancing ---------------------------------------------------------------------

bool Animator::Holds(const AnimatorTransition& t) const {
    // Every condition must hold, and an empty list holds, which is how a transition with only an
    // exit time gets through.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const AnimatorParameterType type =
            controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type;
        // SetInteger writes whole and SetFloat writes number, so the comparison has to read the
        // member that belongs to the type.
        const float number =
            type == AnimatorParameterType::Int ? static_cast<float>(v.whole) : v.number;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest whole number first: 2.6 matches an Int
                // of 3.
                holds = v.whole == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.whole != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Picks the transition to take now, or -1. Any-state transitions come before those of the current
// state, and within each list the first ready one in authored order wins.
int Animator::ReadyTransition() const {
    const double length = controller_->States()[static_cast<std::size_t>(playing_.state)].length;
    auto ready = [&](int index) {
        const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(index)];
        if (t.exitTime >= 0) {
            // Time counts on through loops, so an exit time of 0.9 on a 2 s state is reached at
            // 1.8 s and stays reached; a condition that turns true in a later loop is then taken
            // without waiting. A state of length 0 counts as played once, so exit times up to 1
            // are reached at once.
            const bool reached =
                length > 0 ? playing_.time + TimeEpsilon >= t.exitTime * length : t.exitTime <= 1;
            if (!reached) return false;
        }
        return Holds(t);
    };
    for (const int i : controller_->AnyStateTransitions())
        if (!IntoItself(i) && ready(i)) return i;
    // IntoItself is not asked here: a transition authored from a state to itself restarts that
    // state whenever it is ready.
    for (const int i : controller_->TransitionsFrom(playing_.state))
        if (ready(i)) return i;
    return -1;
}

bool Animator::IntoItself(int index) const {
    // A trigger is used up by the switch, so only a transition without one
    // would restart the state on every step while its condition holds.
    const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(index)];
    if (t.to != playing_.state) return false;
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            return false;
    return true;
}

// Gives the animator seconds until the nearest exit time still ahead whose conditions hold now, or
// infinity. With length 2, exit time 0.75, state time 0.5 and state speed 2, the exit lies 1 s of
// state time ahead, so the result is 0.5.
double Animator::SecondsToNextExit() const {
    const AnimatorState& state = controller_->States()[static_cast<std::size_t>(playing_.state)];
    double soonest = std::numeric_limits<double>::infinity();
    // A state that stands still or has no length never moves towards an exit time; returning here
    // also avoids dividing by a speed of 0.
    if (state.speed <= 0 || state.length <= 0) return soonest;
    auto consider = [&](int index) {
        const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(index)];
        if (t.exitTime < 0 || !Holds(t)) return;
        const double ahead = t.exitTime * state.length - playing_.time;
        // Exit times at or behind the present time are left to ReadyTransition; counting them here
        // would make Advance run steps of no length.
        if (ahead > 0) soonest = std::min(soonest, ahead / state.speed);
    };
    for (const int i : controller_->AnyStateTransitions())
        if (!IntoItself(i)) consider(i);
    for (const int i : controller_->TransitionsFrom(playing_.state)) consider(i);
    return soonest;
}

void Animator::Begin(int index) {
    const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(index)];
    // Clears only the triggers this transition asked for; others stay set for a later one.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
    // Without a duration the new state replaces the old one at once. Otherwise it starts in next_
    // beside the old one, and Advance runs both until the fade is over.
    if (t.duration <= 0) {
        Enter(playing_, t.to, 0);
        return;
    }
    Enter(next_, t.to, 0);
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = t.duration;
}

// Moves one state on by the given seconds times its own speed and fires the events passed. Returns
// false when a handler interrupted the advance; the caller must then return without touching the
// playing state again.
bool Animator::Run(Playing& p, double seconds) {
    const AnimatorState& state = controller_->States()[static_cast<std::size_t>(p.state)];
    const double from = p.time;
    const double to = from + seconds * state.speed;
    const bool fresh = p.fresh;
    // Both members are written before any event fires, because a handler may call Play, which
    // overwrites the same object; writing afterwards would undo that.
    p.fresh = false;
    p.time = to;
    if (state.events.empty()) return true;

    const std::uint64_t revision = revision_;
    // Entering a state fires what sits at its entry time; after that, what
    // lies in (from, to].
    auto crossed = [&](double at) {
        // A step from 0.98 to 1.0 fires an event at 1.0, and the next step, starting at 1.0, does
        // not fire it again. A state entered at 0.5 fires an event at 0.5 but not one at 0.2.
        return (fresh ? at + TimeEpsilon >= from : at > from + TimeEpsilon) &&
               at <= to + TimeEpsilon;
    };
    // Returns whether the walk through the events may go on. A handler that throws is logged and
    // the later events still fire.
    auto fire = [&](const AnimatorEvent& e) {
        try {
            if (!GetNode()->SendMessage(e.function, e.arg))
                Log::Error("Animator on '" + GetNode()->Name() + "': no component handles event '" +
                           e.function + "' of state '" + state.name + "'");
        } catch (...) {
            Log::Error("Animator on '" + GetNode()->Name() + "': event '" + e.function +
                       "' of state '" + state.name +
                       "' threw: " + Describe(std::current_exception()));
        }
        // Checked after a throw as well, since the handler may have called Play before it threw.
        return !Interrupted(revision);
    };

    // Time runs on past the end of a state that does not loop, so its events pass once. A looping
    // state of length 0 is handled here too, which keeps the divisions below away from 0.
    if (!state.loop || state.length <= 0) {
        for (const AnimatorEvent& e : state.events)
            if (crossed(e.time) && !fire(e)) return false;
        return true;
    }
    const double length = state.length;
    // With length 2, a step from 1.5 to 4.0 walks loops 0 to 2, so an event at 0 fires at 2 s and
    // 4 s. The tolerance widens the range at both ends, and crossed then drops what lies outside
    // the step.
    std::int64_t first = static_cast<std::int64_t>(std::floor((from - TimeEpsilon) / length));
    const std::int64_t last = static_cast<std::int64_t>(std::floor((to + TimeEpsilon) / length));
    // Starting from 0 the floor gives -1, which is raised to 0. After a long stall with last at
    // 5000, the walk starts at loop 4000.
    first = std::max({first, std::int64_t{0}, last - MostLoopsPerAdvance});
    for (std::int64_t loop = first; loop <= last; ++loop) {
        const double start = static_cast<double>(loop) * length;
        for (const AnimatorEvent& e : state.events)
            if (crossed(start + e.time) && !fire(e)) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (Empty()) return;
    // An event may replace the controller; the one being played stays alive
    // until this advance has stopped looking at it.
    const std::shared_ptr<const AnimatorController> playing = controller_;
    const std::uint64_t revision = revision_;
    // Lets a manual Advance run on an animator that was already off: Interrupted looks at the
    // active state only if it was on at the start.
    liveAtStart_ = IsActiveAndEnabled();
    // Negative seconds count as 0. A step of 0 still checks transitions and fires the events of a
    // state just entered.
    double remaining = static_cast<double>(std::max(0.0f, seconds)) * speed_;
    // Conditions are looked at when the advance begins and again at each exit
    // time it passes, not right after a switch: a state entered is played
    // for at least one step before a condition alone takes it on.
    bool mayCheck = true;
    for (int pass = 0; pass < MostPassesPerAdvance; ++pass) {
        if (inTransition_) {
            // Stops at the end of the fade: with 0.05 s of fade left and 0.1 s to spend, both
            // states run 0.05 s and the new one then gets the rest.
            const double step = std::min(remaining, transitionDuration_ - transitionElapsed_);
            // The source runs first, so within one step its events fire before those of the
            // target.
            if (!Run(playing_, step) || !Run(next_, step)) return;
            transitionElapsed_ += step;
            remaining -= step;
            if (transitionElapsed_ + TimeEpsilon < transitionDuration_) return;
            // Carries over the time and the used-up fresh mark, so the target goes on from where
            // the fade left it and its entry events do not fire twice.
            playing_ = next_;
            inTransition_ = false;
            continue;
        }
        if (mayCheck) {
            if (const int transition = ReadyTransition(); transition >= 0) {
                Begin(transition);
                mayCheck = false;
                continue;
            }
        }
        const double untilExit = SecondsToNextExit();
        // An exit time lies within this step, so the state runs only up to it. With 0.1 s left and
        // the exit 0.04 s ahead, 0.06 s remain for the state that follows.
        if (untilExit <= remaining + TimeEpsilon) {
            if (!Run(playing_, std::min(untilExit, remaining))) return;
            remaining = std::max(0.0, remaining - untilExit);
            // Events fired on the way may have changed parameters, so the next pass asks
            // ReadyTransition again instead of taking the transition found before.
            mayCheck = true;
            continue;
        }
        // Nothing more happens in this step; the result is not needed because no state is touched
        // afterwards.
        Run(playing_, remaining);
        return;
    }
    if (!Interrupted(revision))
        Log::Error(
            "Animator on '" + GetNode()->Name() + "': controller '" + playing->Name() +
            "' keeps switching states without time passing; the rest of this step is dropped");
}

}  // namespace ph
