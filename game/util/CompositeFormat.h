// CompositeFormat: the text form of any value and "{0}"-style composite
// formatting, shared by the log front and the display-text helpers.
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

// Turns values into text and fills "{0}", "{1}", ... placeholders.
//
// Text form, in order of preference: texts as they are; bool as "true" or
// "false"; a char as that character; integers in plain decimal; floating
// values in their shortest form that reads back to the same value ("0.1",
// "1.5", "1e+20"); anything with a ToString() member through it; anything
// else that can be streamed through operator<<.
//
// Format: "{n}" (n a decimal argument index) is replaced by the text form of
// argument n; "{{" and "}}" write one brace. Whatever else sits between
// braces (an index past the last argument, alignment or format parts such as
// "{0,5}" or "{0:D2}", a brace that is never closed, a lone "}") is written
// unchanged, so a wrong format shows up in the text rather than losing the
// line it was meant for.
class CompositeFormat {
public:
    // The text form of `value`.
    template <typename T>
    static std::string ToText(const T& value);

    // `format` with its placeholders filled from `args`.
    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
        return Compose(format, texts.data(), texts.size());
    }

    // `format` with its placeholders filled from `count` ready texts.
    static std::string Compose(std::string_view format, const std::string* args, std::size_t count);

private:
    static std::string FloatingText(double value, bool single);
};

template <typename T>
std::string CompositeFormat::ToText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return FloatingText(static_cast<double>(value), std::is_same_v<V, float>);
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else {
        static_assert(
            requires(std::ostream & os) { os << value; },
            "a logged value needs a text form: ToString() or operator<<");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
