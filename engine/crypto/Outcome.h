#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ph {

// Why an operation that can fail in normal play did fail, in words fit for a
// log line. It never carries secret material (keys, tokens, plain text).
struct Failure {
    std::string message;
};

// The value of an operation whose failure is expected now and then (a file
// that is not a database, a message that fails authentication), or the
// Failure saying why not. Callers must look at it; reading the value of a
// failed outcome is a programmer mistake and asserts.
//
// This lives with the crypto service until the engine core has a shared
// result type; the store service uses it too.
template <typename T>
class [[nodiscard]] Outcome {
public:
    // A successful outcome holding `value`.
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    // A failed outcome holding `failure`.
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    // True when a value is held.
    bool Ok() const { return state_.index() == 0; }
    // Same as Ok(), so `if (auto x = F())` reads naturally.
    explicit operator bool() const { return Ok(); }

    // The held value; only after Ok() returned true.
    T& Value() & {
        assert(Ok() && "Value() of a failed Outcome");
        return std::get<0>(state_);
    }
    // The held value; only after Ok() returned true.
    const T& Value() const& {
        assert(Ok() && "Value() of a failed Outcome");
        return std::get<0>(state_);
    }
    // Moves the held value out; only after Ok() returned true.
    T&& Value() && {
        assert(Ok() && "Value() of a failed Outcome");
        return std::get<0>(std::move(state_));
    }
    // The held value; only after Ok() returned true.
    T& operator*() & { return Value(); }
    // The held value; only after Ok() returned true.
    const T& operator*() const& { return Value(); }
    // Moves the held value out; only after Ok() returned true.
    T&& operator*() && { return std::move(*this).Value(); }
    // Member access on the held value; only after Ok() returned true.
    T* operator->() { return &Value(); }
    // Member access on the held value; only after Ok() returned true.
    const T* operator->() const { return &Value(); }

    // The held value, or `fallback` when the outcome failed.
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(state_) : std::move(fallback); }

    // Why it failed; only after Ok() returned false.
    const std::string& Error() const {
        assert(!Ok() && "Error() of a successful Outcome");
        return std::get<1>(state_).message;
    }

private:
    std::variant<T, Failure> state_;
};

// An operation with nothing to return but success, or the Failure saying why not.
template <>
class [[nodiscard]] Outcome<void> {
public:
    // A successful outcome.
    Outcome() = default;
    // A failed outcome holding `failure`.
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    // True when the operation succeeded.
    bool Ok() const { return !failure_.has_value(); }
    // Same as Ok().
    explicit operator bool() const { return Ok(); }

    // Why it failed; only after Ok() returned false.
    const std::string& Error() const {
        assert(!Ok() && "Error() of a successful Outcome");
        return failure_->message;
    }

private:
    std::optional<Failure> failure_;
};

}  // namespace ph
