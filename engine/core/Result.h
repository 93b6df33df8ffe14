// Result<T>: a value or an error message, for failures the caller is expected
// to handle (a file that does not parse, an answer that is not JSON).
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ph {

// The error half of a Result: a message naming what failed and where.
struct Failure {
    std::string message;
};

// Makes a Failure; `return Fail("prefab 'x': node 'y': ...");`
inline Failure Fail(std::string message) {
    return Failure{std::move(message)};
}

// Holds either a T or a Failure. Reading the value of a failed result is a
// programmer error (asserted).
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Failure failure) : data_(std::move(failure)) {}

    // True when the result holds a value.
    bool Ok() const { return data_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    T& Value() & {
        assert(Ok() && "Result::Value on a failure");
        return std::get<0>(data_);
    }
    const T& Value() const& {
        assert(Ok() && "Result::Value on a failure");
        return std::get<0>(data_);
    }
    T&& Value() && {
        assert(Ok() && "Result::Value on a failure");
        return std::get<0>(std::move(data_));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // The failure message; only when !Ok().
    const std::string& Error() const {
        assert(!Ok() && "Result::Error on a value");
        return std::get<1>(data_).message;
    }

private:
    std::variant<T, Failure> data_;
};

// A result without a value: success, or a failure message.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const {
        assert(!Ok() && "Result::Error on a success");
        return failure_->message;
    }

private:
    std::optional<Failure> failure_;
};

}  // namespace ph
