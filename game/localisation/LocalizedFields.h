// LocalizedFields: reads the per-language lists of the localised components
// from a window prefab. A list is a JSON array of objects, each with a
// "language" (the member name, "Japanese", or its number, 13) and one value
// member named as the entry's field ("sprite", "texture", "obeject",
// "color"). A malformed entry is an error naming the list, the entry and the
// fault, so the window is not built half localised.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Result.h"
#include "game/localisation/Language.h"

namespace LocalizedFields {

// The language of `entry`'s "language" member.
ph::Result<Language> ReadLanguage(const nlohmann::json& entry);

// The root of the prefab being built: while a prefab reads its fields its
// tree stands on its own, so this is the top ancestor of `node`.
ph::Node& PrefabRoot(ph::Node& node);

// Reads the list `name` of `fields` into `out` (left as it is when the list
// is absent). `readValue` gets each entry as fields of their own (node
// references resolve against the prefab root of `self`) and fills the value.
template <typename Entry>
ph::Result<void> ReadList(
    const ph::PrefabFields& fields, std::string_view name, ph::Node& self,
    const std::function<ph::Result<void>(const ph::PrefabFields& entry, Entry& out)>& readValue,
    std::vector<Entry>& out) {
    const nlohmann::json& json = fields.Json();
    const auto it = json.find(name);
    if (it == json.end()) return {};
    if (!it->is_array()) return ph::Fail("field '" + std::string(name) + "': a list is expected");
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& item = (*it)[i];
        const std::string where = "field '" + std::string(name) + "' entry " + std::to_string(i);
        if (!item.is_object()) return ph::Fail(where + ": an object is expected");
        ph::Result<Language> language = ReadLanguage(item);
        if (!language) return ph::Fail(where + ": " + language.Error());
        Entry entry;
        entry.language = *language;
        const ph::PrefabFields entryFields(item, PrefabRoot(self));
        if (auto r = readValue(entryFields, entry); !r) return ph::Fail(where + ": " + r.Error());
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return {};
}

}  // namespace LocalizedFields
