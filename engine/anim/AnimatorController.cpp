/*
 * Turns a JSON document into a checked controller, or into an error that names the place of the
 * first problem. Parse handles the text and passes the document to FromJson, which reads
 * parameters, then states, then transitions. That order matters, because names are resolved to
 * list positions as they are met and transitions refer to both earlier lists. The checks made here
 * let Animator use those positions and condition modes without testing them again at run time.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace ph {

using nlohmann::json;

namespace {

// Reads members of one JSON object, each failure naming `where` (for
// instance "state 'Drop'") and the member.
class Members {
public:
    // Keeps a reference to the object, so the document must outlive this reader; the label is its
    // own copy.
    Members(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    Failure Error(const std::string& what) const { return Fail(where_ + ": " + what); }
    Failure Wrong(const char* member, const char* expected) const {
        return Error(std::string("\"") + member + "\" must be " + expected);
    }

    // Every member is one of `known`.
    Result<void> OnlyKnown(std::initializer_list<const char*> known) const {
        // A misspelt optional member would otherwise go unnoticed and leave its default in force.
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const bool ok = std::any_of(known.begin(), known.end(),
                                        [&](const char* k) { return it.key() == k; });
            if (!ok) return Error("unknown member \"" + it.key() + "\"");
        }
        return {};
    }
    bool Has(const char* member) const { return object_.contains(member); }

    // Leaves `out` as it was when an optional member is absent, so callers put the default there
    // before the call.
    Result<void> Text(const char* member, std::string& out, bool required) const {
        auto it = object_.find(member);
        if (it == object_.end())
            return required ? Error(std::string("\"") + member + "\" is missing") : Result<void>{};
        if (!it->is_string()) return Wrong(member, "a text");
        out = it->get<std::string>();
        return {};
    }
    // Like Text, keeps the caller's default when an optional member is absent. `lowest` is
    // inclusive; minus infinity lets negative numbers through.
    Result<void> Number(const char* member, float& out, bool required, float lowest) const {
        auto it = object_.find(member);
        if (it == object_.end())
            return required ? Error(std::string("\"") + member + "\" is missing") : Result<void>{};
        if (!it->is_number() || !std::isfinite(it->get<double>())) return Wrong(member, "a number");
        out = it->get<float>();
        if (out < lowest)
            return Error(std::string("\"") + member + "\" must be " +
                         (lowest == 0 ? "0 or more" : "in range") + ", not " + std::to_string(out));
        return {};
    }
    Result<void> Flag(const char* member, bool& out) const {
        auto it = object_.find(member);
        if (it == object_.end()) return {};
        // Numbers are refused, so 1 does not pass for true.
        if (!it->is_boolean()) return Wrong(member, "true or false");
        out = it->get<bool>();
        return {};
    }
    // Returns null only when the member is absent. Its type is not checked, so callers test
    // is_array() before walking it; a JSON null comes back as a pointer and fails that test.
    const json* List(const char* member) const {
        auto it = object_.find(member);
        return it == object_.end() ? nullptr : &*it;
    }

private:
    const json& object_;
    std::string where_;
};

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// A name for the i-th element of a list before its own name is known.
std::string NameOf(const json& element, const char* kind, std::size_t index) {
    // Callers build this label before they check that the element is an object, hence the test
    // here. A third state without a usable name is called "state 3", counting from 1.
    if (element.is_object()) {
        auto it = element.find("name");
        if (it != element.end() && it->is_string())
            return std::string(kind) + " " + Quoted(it->get<std::string>());
    }
    return std::string(kind) + " " + std::to_string(index + 1);
}

// The match is exact, including case, and `out` is written only on success.
bool ParseType(const std::string& text, AnimatorParameterType& out) {
    static const std::pair<const char*, AnimatorParameterType> types[] = {
        {"Trigger", AnimatorParameterType::Trigger},
        {"Bool", AnimatorParameterType::Bool},
        {"Int", AnimatorParameterType::Int},
        {"Float", AnimatorParameterType::Float}};
    for (const auto& [name, type] : types)
        if (text == name) {
            out = type;
            return true;
        }
    return false;
}

// Works like ParseType: an exact match, with `out` left alone when no name fits.
bool ParseMode(const std::string& text, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (const auto& [name, mode] : modes)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

// Tells whether a mode makes sense for a parameter type. Animator::Holds picks the stored member
// by mode, so a mismatched pair would compare a member that the parameter's setter never writes.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::IfNot:
            // A Trigger can only be asked for being set; waiting for one to be clear is refused.
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            // Equality is left out for Float, because Holds compares whole numbers with a rounded
            // threshold.
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

// Turns the JSON library's parse exception into a failed Result, so callers handle bad text the
// same way as bad content. The name is moved only after the catch block, which still needs it.
Result<AnimatorController> AnimatorController::Parse(std::string_view jsonText, std::string name) {
    json document;
    try {
        document = json::parse(jsonText);
    } catch (const json::exception& e) {
        return Fail("animator controller " + Quoted(name) + ": not valid JSON: " + e.what());
    }
    return FromJson(document, std::move(name));
}

// Builds the controller in a local and returns it only when everything has passed, so a failure
// never hands out a half-filled one. The given name labels the error messages even if the document
// carries its own.
Result<AnimatorController> AnimatorController::FromJson(const json& document, std::string name) {
    const std::string where = "animator controller " + Quoted(name);
    auto fail = [&](const std::string& what) { return Fail(where + ": " + what); };
    if (!document.is_object()) return fail("expected an object");
    const Members top(document, where);
    // The helpers return Result<void>, so their error is wrapped again to fit this function's
    // result type.
    if (auto r = top.OnlyKnown({"name", "default", "parameters", "states", "transitions"}); !r)
        return Fail(r.Error());

    AnimatorController c;
    // The given name stands unless the document has a "name" of its own, which Text then writes
    // over it.
    c.name_ = name;
    if (auto r = top.Text("name", c.name_, false); !r) return Fail(r.Error());

    // --- parameters -------------------------------------------------------
    if (const json* list = top.List("parameters")) {
        // The whole list may be absent, which gives a controller without parameters, but a member
        // of another kind is an error.
        if (!list->is_array()) return top.Wrong("parameters", "a list");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            const std::string place = where + ": " + NameOf(p, "parameter", i);
            if (!p.is_object()) return Fail(place + ": expected an object");
            const Members m(p, place);
            AnimatorParameter parameter;
            std::string type;
            if (auto r = m.OnlyKnown({"name", "type", "default"}); !r) return Fail(r.Error());
            if (auto r = m.Text("name", parameter.name, true); !r) return Fail(r.Error());
            if (auto r = m.Text("type", type, true); !r) return Fail(r.Error());
            if (!ParseType(type, parameter.type))
                return m.Error("unknown type '" + type + "' (Trigger, Bool, Int or Float)");
            if (auto it = p.find("default"); it != p.end()) {
                // An Int default must be written as a JSON integer, so 3 fits and 3.0 does not. A
                // Trigger fits no default at all, because it starts clear.
                const bool fits = parameter.type == AnimatorParameterType::Bool ? it->is_boolean()
                                  : parameter.type == AnimatorParameterType::Int
                                      ? it->is_number_integer()
                                  : parameter.type == AnimatorParameterType::Float ? it->is_number()
                                                                                   : false;
                if (!fits) return m.Wrong("default", "a value of the parameter's type");
                // Defaults of all types are kept as a float, with true as 1;
                // Animator::SetController turns them back into the type's own form.
                parameter.defaultValue =
                    it->is_boolean() ? (it->get<bool>() ? 1.0f : 0.0f) : it->get<float>();
            }
            // FindParameter returns the first match, so a second parameter of the same name could
            // never be reached.
            if (c.FindParameter(parameter.name) >= 0)
                return fail("two parameters are named " + Quoted(parameter.name));
            c.parameters_.push_back(std::move(parameter));
        }
    }

    // --- states ---------------------------------------------------------------
    const json* states = top.List("states");
    // Animator::SetController enters the default state of whatever controller it gets, so one
    // without states is refused.
    if (!states || !states->is_array() || states->empty())
        return fail("\"states\" must be a list of at least one state");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string place = where + ": " + NameOf(s, "state", i);
        if (!s.is_object()) return Fail(place + ": expected an object");
        const Members m(s, place);
        AnimatorState state;
        if (auto r = m.OnlyKnown({"name", "clip", "length", "loop", "speed", "events"}); !r)
            return Fail(r.Error());
        if (auto r = m.Text("name", state.name, true); !r) return Fail(r.Error());
        // An empty name is what Animator::CurrentStateName returns when nothing plays, so no state
        // may carry it.
        if (state.name.empty()) return m.Error("\"name\" must not be empty");
        // The clip is named like the state unless "clip" says otherwise, so this has to follow the
        // reading of the name.
        state.clip = state.name;
        if (auto r = m.Text("clip", state.clip, false); !r) return Fail(r.Error());
        // A length of 0 is allowed: Animator treats such a state as played through as soon as it
        // is entered.
        if (auto r = m.Number("length", state.length, true, 0); !r) return Fail(r.Error());
        if (auto r = m.Flag("loop", state.loop); !r) return Fail(r.Error());
        // A speed of 0 is allowed and holds the state at its entry time. A negative one is
        // refused; events and exit times are worked out for time that runs forward.
        if (auto r = m.Number("speed", state.speed, false, 0); !r) return Fail(r.Error());
        if (const json* events = m.List("events")) {
            if (!events->is_array()) return m.Wrong("events", "a list");
            for (std::size_t e = 0; e < events->size(); ++e) {
                const json& ev = (*events)[e];
                const std::string eventPlace = place + ": event " + std::to_string(e + 1);
                if (!ev.is_object()) return Fail(eventPlace + ": expected an object");
                const Members em(ev, eventPlace);
                AnimatorEvent event;
                if (auto r = em.OnlyKnown({"time", "function", "arg"}); !r) return Fail(r.Error());
                if (auto r = em.Number("time", event.time, true, 0); !r) return Fail(r.Error());
                if (auto r = em.Text("function", event.function, true); !r) return Fail(r.Error());
                if (auto r = em.Text("arg", event.arg, false); !r) return Fail(r.Error());
                if (event.function.empty()) return em.Error("\"function\" must not be empty");
                // An event exactly at the length is accepted. Animator::Run places events at the
                // loop's start plus their time, so a later one would land inside the next loop.
                // The length has to be read before this loop.
                if (event.time > state.length)
                    return em.Error("\"time\" " + std::to_string(event.time) +
                                    " lies past the state's length " +
                                    std::to_string(state.length));
                state.events.push_back(std::move(event));
            }
            // Animator::Run walks the list from front to back, so this order is what makes events
            // fire in time order. The stable sort keeps events of equal time as authored.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
        }
        // Checked before the state is added, so it is compared only with earlier ones. Transitions
        // refer to states by name and need that name to mean one state.
        if (c.FindState(state.name) >= 0) return fail("two states are named " + Quoted(state.name));
        c.states_.push_back(std::move(state));
    }
    // Can be resolved only now that the states are known. Without this member defaultState_ keeps
    // its initial value.
    if (top.Has("default")) {
        std::string first;
        if (auto r = top.Text("default", first, true); !r) return Fail(r.Error());
        c.defaultState_ = c.FindState(first);
        if (c.defaultState_ < 0) return fail("\"default\" names no state: " + Quoted(first));
    }

    // --- transitions ------------------------------------------------------------
    c.fromState_.resize(c.states_.size());
    // fromState_ has just been given one list per state, possibly empty, so a valid state index
    // can be used on it directly.
    if (const json* list = top.List("transitions")) {
        if (!list->is_array()) return top.Wrong("transitions", "a list");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            std::string place = where + ": transition " + std::to_string(i + 1);
            if (!t.is_object()) return Fail(place + ": expected an object");
            std::string fromName, toName;
            {
                // The two ends are read first, under the short label, so that later errors can
                // name them, as in "transition 2 (Idle -> Run)".
                const Members ends(t, place);
                if (auto r = ends.Text("from", fromName, true); !r) return Fail(r.Error());
                if (auto r = ends.Text("to", toName, true); !r) return Fail(r.Error());
            }
            place += " (" + fromName + " -> " + toName + ")";
            // A new reader is needed because Members copies its label, and the earlier one still
            // has the short form.
            const Members m(t, place);
            if (auto r =
                    m.OnlyKnown({"from", "to", "trigger", "exitTime", "duration", "conditions"});
                !r)
                return Fail(r.Error());

            AnimatorTransition transition;
            // "*" stands for leaving from whichever state is playing. `from` then keeps its
            // initial value, which is compared with AnyState when the transition is filed below.
            if (fromName != "*") {
                transition.from = c.FindState(fromName);
                if (transition.from < 0) return m.Error("unknown state " + Quoted(fromName));
            }
            transition.to = c.FindState(toName);
            if (transition.to < 0) return m.Error("unknown state " + Quoted(toName));
            // A negative exit time means none in the finished transition, so a negative number in
            // the document is an error rather than another way to leave it out.
            if (m.Has("exitTime"))
                if (auto r = m.Number("exitTime", transition.exitTime, true, 0); !r)
                    return Fail(r.Error());
            if (auto r = m.Number("duration", transition.duration, false, 0); !r)
                return Fail(r.Error());

            // Shorthand for an If condition on a Trigger: "trigger": "jump" gives the same as a
            // condition with parameter "jump" and mode "If". It may be combined with "conditions",
            // and then all of them must hold.
            if (m.Has("trigger")) {
                std::string trigger;
                if (auto r = m.Text("trigger", trigger, true); !r) return Fail(r.Error());
                const int p = c.FindParameter(trigger);
                if (p < 0) return m.Error("unknown parameter " + Quoted(trigger));
                if (c.parameters_[static_cast<std::size_t>(p)].type !=
                    AnimatorParameterType::Trigger)
                    return m.Error("parameter " + Quoted(trigger) + " is not a Trigger");
                transition.conditions.push_back({p, AnimatorConditionMode::If, 0});
            }
            if (const json* conditions = m.List("conditions")) {
                if (!conditions->is_array()) return m.Wrong("conditions", "a list");
                for (std::size_t k = 0; k < conditions->size(); ++k) {
                    const json& cj = (*conditions)[k];
                    const std::string conditionPlace =
                        place + ": condition " + std::to_string(k + 1);
                    if (!cj.is_object()) return Fail(conditionPlace + ": expected an object");
                    const Members cm(cj, conditionPlace);
                    if (auto r = cm.OnlyKnown({"parameter", "mode", "threshold"}); !r)
                        return Fail(r.Error());
                    std::string parameterName, modeName;
                    AnimatorCondition condition;
                    if (auto r = cm.Text("parameter", parameterName, true); !r)
                        return Fail(r.Error());
                    if (auto r = cm.Text("mode", modeName, true); !r) return Fail(r.Error());
                    // The threshold is optional and may be negative. The modes If and IfNot accept
                    // one but do not use it.
                    if (auto r = cm.Number("threshold", condition.threshold, false, -INFINITY); !r)
                        return Fail(r.Error());
                    // The name is replaced by the parameter's position, which Animator uses for
                    // its own list of values as well.
                    condition.parameter = c.FindParameter(parameterName);
                    if (condition.parameter < 0)
                        return cm.Error("unknown parameter " + Quoted(parameterName));
                    if (!ParseMode(modeName, condition.mode))
                        return cm.Error("unknown mode '" + modeName + "'");
                    // Needs both the resolved parameter and the parsed mode, so it comes last.
                    // Animator::Holds does not repeat this check.
                    if (!ModeFits(
                            condition.mode,
                            c.parameters_[static_cast<std::size_t>(condition.parameter)].type))
                        return cm.Error("mode '" + modeName + "' does not apply to parameter " +
                                        Quoted(parameterName));
                    transition.conditions.push_back(condition);
                }
            }
            // With neither an exit time nor a condition the transition would be ready at every
            // check, since an empty list of conditions holds. An exit time alone is enough.
            if (transition.exitTime < 0 && transition.conditions.empty())
                return m.Error("needs an \"exitTime\", a \"trigger\" or \"conditions\"");

            // Taken before the transition is added, so the current size is the position it will
            // get.
            const int index = static_cast<int>(c.transitions_.size());
            // Files the position under its source so that Animator looks only at transitions that
            // can apply. Both kinds of list keep the authored order, which decides between
            // transitions that are ready together.
            if (transition.from == AnimatorTransition::AnyState)
                c.anyState_.push_back(index);
            else
                c.fromState_[static_cast<std::size_t>(transition.from)].push_back(index);
            c.transitions_.push_back(std::move(transition));
        }
    }
    return c;
}

// Returns the position of the state with exactly this name, or -1. States are only appended while
// parsing, so a position handed out earlier stays right.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Also called while the list is still being filled, where it finds only the parameters read so
// far; the duplicate check above depends on that.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ph
