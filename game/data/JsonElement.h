// JsonElement: how one element of a persisted list or dictionary is written
// to and read from JSON.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "game/data/TextForm.h"

// Element conversions for the types a persisted collection may hold: bool,
// whole numbers, floats and texts. Numbers are JSON numbers and texts JSON
// strings. Reading is strict: 3.5 is not an int and 300 is not an int8_t,
// because a value silently bent into shape is worse than an error.
template <typename T>
class JsonElement {
    static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                  "persisted collections hold bools, numbers or texts");

public:
    // Member order matters in the stored form ("keys" before "values").
    using Json = nlohmann::ordered_json;

    // The JSON of one element; a NaN or infinity is a failure, as JSON has
    // no number for it and writing null would lose the element.
    static ph::Result<Json> Write(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) {
                return ph::Fail("a list or dictionary cannot hold " +
                                TextForm::FormatFloat(static_cast<float>(value)));
            }
        }
        if constexpr (std::is_same_v<T, float>) {
            // Through the float's shortest text, so 0.1f is written "0.1"
            // rather than as the double it widens to (0.10000000149011612).
            const std::string text = TextForm::FormatFloat(value);
            double shortest = 0;
            std::from_chars(text.data(), text.data() + text.size(), shortest);
            return Json(shortest);
        } else {
            return Json(value);
        }
    }

    // The element held by `json`, or nothing when it is not a T.
    static std::optional<T> Read(const Json& json) {
        if constexpr (std::is_same_v<T, bool>) {
            if (json.is_boolean()) return json.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (json.is_number_unsigned()) {
                const auto n = json.get<std::uint64_t>();
                if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return static_cast<T>(n);
            } else if (json.is_number_integer()) {
                const auto n = json.get<std::int64_t>();
                if constexpr (std::is_signed_v<T>) {
                    if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max())
                        return static_cast<T>(n);
                }
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (json.is_number()) {
                const double n = json.get<double>();
                if (std::fabs(n) <= static_cast<double>(std::numeric_limits<T>::max()))
                    return static_cast<T>(n);
            }
        } else {
            if (json.is_string()) return json.get<std::string>();
        }
        return std::nullopt;
    }

    // A JSON array of `values`.
    static ph::Result<Json> WriteArray(const std::vector<T>& values) {
        Json array = Json::array();
        for (const T& value : values) {
            auto element = Write(value);
            if (!element) return ph::Fail(element.Error());
            array.push_back(std::move(*element));
        }
        return array;
    }

    // The array in member `name` of `object`; a missing member, a non-array
    // or an element that is not a T is a failure saying which.
    static ph::Result<std::vector<T>> ReadArray(const Json& object, const char* name) {
        const auto member = object.find(name);
        if (member == object.end()) return ph::Fail(std::string("no \"") + name + "\" member");
        if (!member->is_array()) return ph::Fail(std::string("\"") + name + "\" is not an array");
        std::vector<T> values;
        values.reserve(member->size());
        for (std::size_t i = 0; i < member->size(); ++i) {
            auto value = Read((*member)[i]);
            if (!value) {
                return ph::Fail(std::string("\"") + name + "\"[" + std::to_string(i) + "] is " +
                                (*member)[i].dump() + ", not " + TypeName());
            }
            values.push_back(std::move(*value));
        }
        return values;
    }

    // `value` as it appears in JSON, for messages ("20", "\"Level\"").
    static std::string Describe(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) return TextForm::FormatFloat(static_cast<float>(value));
        }
        auto text = Dump(*Write(value));
        return text ? *text : std::string("a text that is not UTF-8");
    }

    // Compact JSON text; text that is not UTF-8 is a failure.
    static ph::Result<std::string> Dump(const Json& json) {
        try {
            return json.dump();
        } catch (const Json::type_error&) {
            return ph::Fail("a text in it is not UTF-8");
        }
    }

private:
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, bool>) return "true or false";
        if constexpr (std::is_integral_v<T>) return "a whole number in range";
        if constexpr (std::is_floating_point_v<T>) return "a number in range";
        return "a text";
    }
};
