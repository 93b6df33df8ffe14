// WindowParameter: the one argument handed to a window when it is shown (a
// level's star count, a chest's contents, the prop a shop was opened for),
// and WindowHideAction, the callback a show may leave for the window's hide.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Error.h"

// A label and one boxed value. The typed views read the value back as the
// exact type it was boxed as (IntValue reads an std::int32_t, LongValue an
// std::int64_t, and so on); a view of another type throws ph::Error naming
// both types, as does a value view of an empty content. A text given as a
// string literal is boxed as std::string.
//
//   ShowWindow("ChestOpenWindow", WindowParameter(ChestInfo(BoxType::Star, 0, 2, 50)));
//   const ChestInfo* info = windowShowParameter->GetContent<ChestInfo>();
class WindowParameter {
public:
    // The label of a parameter made from a content alone.
    static constexpr const char* DefaultName = "defaultWindowParameter";

    // An empty content with the default label.
    WindowParameter() : name(DefaultName) {}
    // A labelled content.
    template <typename T>
    WindowParameter(std::string label, T&& value)
        : name(std::move(label)), content(Box(std::forward<T>(value))) {}
    // A content with the default label. Explicit, so that a text or a number
    // never turns into a parameter by accident where a trigger name or a hide
    // action is meant.
    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, WindowParameter>) explicit WindowParameter(
        T&& value)
        : name(DefaultName), content(Box(std::forward<T>(value))) {}

    // The label.
    std::string name;
    // The payload; empty when none was given.
    std::any content;

    const std::string& Name() const { return name; }
    const std::any& Content() const { return content; }
    bool HasContent() const { return content.has_value(); }
    // True when the content is boxed as exactly T.
    template <typename T>
    bool Is() const {
        return content.type() == typeid(T);
    }

    // The typed views: the content as exactly this type, or ph::Error.
    std::uint8_t ByteValue() const { return Value<std::uint8_t>("ByteValue"); }
    bool BoolValue() const { return Value<bool>("BoolValue"); }
    std::int32_t IntValue() const { return Value<std::int32_t>("IntValue"); }
    float FloatValue() const { return Value<float>("FloatValue"); }
    std::int64_t LongValue() const { return Value<std::int64_t>("LongValue"); }
    // The text; "" for an empty content (a text is a reference: empty gives
    // nothing rather than an error).
    std::string StringValue() const;

    // The content as a T: null for an empty content, the boxed value when it
    // is a T, and ph::Error when it holds something else. The pointer lives
    // as long as this parameter and its content are unchanged.
    template <typename T>
    const T* GetContent() const;

private:
    template <typename T>
    static std::any Box(T&& value) {
        using Plain = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Plain, std::any>)
            return std::forward<T>(value);
        else if constexpr (std::is_convertible_v<T, const char*>)
            return std::string(value);
        else
            return Plain(std::forward<T>(value));
    }
    template <typename T>
    T Value(const char* view) const {
        if (const T* value = std::any_cast<T>(&content)) return *value;
        throw ph::Error(Mismatch(view, typeid(T)));
    }
    std::string Mismatch(const char* view, const std::type_info& wanted) const;
};

template <typename T>
const T* WindowParameter::GetContent() const {
    if (!content.has_value()) return nullptr;
    if (const T* value = std::any_cast<T>(&content)) return value;
    throw ph::Error(Mismatch("GetContent", typeid(T)));
}

// The callback a show leaves for the window's hide; it is given the window's
// hide parameter, which nothing in the game sets, so it receives null.
using WindowHideAction = std::function<void(const WindowParameter* windowParameter)>;
