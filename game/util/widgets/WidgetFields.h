// WidgetFields: readers for the authored fields of the widgets that the
// engine's PrefabFields has no reader for: enumerations (by member name or
// number), easing curves by name and copied templates (node descriptions).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/core/Result.h"
#include "engine/tween/TweenTypes.h"

namespace WidgetFields {

// The member of `field`, given as one of `names` or as its number (the
// position in `names`). Absent: `out` stays.
template <typename E>
ph::Result<void> ReadEnum(const ph::PrefabFields& fields, std::string_view field,
                          std::initializer_list<std::string_view> names, E& out);
// The number behind ReadEnum.
ph::Result<void> ReadEnumIndex(const ph::PrefabFields& fields, std::string_view field,
                               std::initializer_list<std::string_view> names, int& out);

// An easing curve by the name of its member ("Linear", "InSine", "OutBack").
ph::Result<void> ReadEase(const ph::PrefabFields& fields, std::string_view field, ph::Ease& out);
// The curve named `name`; false when there is none.
bool ParseEase(std::string_view name, ph::Ease& out);

// A template: `field` holds a node description (as a prefab's "root"),
// parsed into a prefab named `name` that can be copied any number of times.
// Absent: `out` stays.
ph::Result<void> ReadTemplate(const ph::PrefabFields& fields, std::string_view field,
                              std::string_view name, std::shared_ptr<const ph::Prefab>& out);
// The same for a node description given directly.
ph::Result<std::shared_ptr<const ph::Prefab>> ParseTemplate(const nlohmann::json& description,
                                                            std::string_view name);

template <typename E>
ph::Result<void> ReadEnum(const ph::PrefabFields& fields, std::string_view field,
                          std::initializer_list<std::string_view> names, E& out) {
    int index = static_cast<int>(out);
    if (auto r = ReadEnumIndex(fields, field, names, index); !r) return r;
    out = static_cast<E>(index);
    return {};
}

}  // namespace WidgetFields
