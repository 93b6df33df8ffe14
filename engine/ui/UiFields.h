// Readers for the UI's prefab fields that PrefabFields has no reader for:
// enum names, colours as "#RRGGBB" texts, paddings. Internal to engine/ui.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Result.h"
#include "engine/ui/UiTypes.h"

namespace ph::uifields {

// An enum given by name (any letter case) or by its number; `names` in
// value order.
Result<void> ReadEnum(const PrefabFields& fields, std::string_view name,
                      std::span<const std::string_view> names, int& out);

template <typename E>
Result<void> ReadEnum(const PrefabFields& fields, std::string_view name,
                      std::span<const std::string_view> names, E& out) {
    int v = static_cast<int>(out);
    if (auto r = ReadEnum(fields, name, names, v); !r) return r;
    out = static_cast<E>(v);
    return {};
}

// [r, g, b], [r, g, b, a], or a text "#RRGGBB[AA]" / a colour name.
Result<void> ReadColor(const PrefabFields& fields, std::string_view name, Color& out);

// [left, right, top, bottom] or { "left": .., "right": .., "top": .., "bottom": .. }.
Result<void> ReadPadding(const PrefabFields& fields, std::string_view name, Padding& out);

// A node reference { "node": "path" } taken as that node's rectangle (added
// when the node has none yet).
Result<void> ReadRect(const PrefabFields& fields, std::string_view name, RectTransform*& out);

// The names of TextAnchor in value order, for ReadEnum.
std::span<const std::string_view> TextAnchorNames();

}  // namespace ph::uifields
