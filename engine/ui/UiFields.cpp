/*
 * Turns JSON values of prefab fields into enum numbers, colours, paddings and rectangles. The
 * readers share one contract: an absent field succeeds and leaves `out` alone, so the caller's
 * default stands, and a value of the wrong form fails with a message naming the field. Callers can
 * therefore chain the reads and return the first failure.
 */
#include "engine/ui/UiFields.h"

#include <cctype>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace ph::uifields {

namespace {
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// Accepts an index into `names` or a name, and writes `out` only on a match. With the names
// "simple", "sliced" and "filled", both "Sliced" and 1 give 1, while 3, -1 and 1.0 fail with the
// list of names.
Result<void> ReadEnum(const PrefabFields& fields, std::string_view name,
                      std::span<const std::string_view> names, int& out) {
    if (!fields.Has(name)) return {};
    const nlohmann::json& v = fields.Json()[std::string(name)];
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= 0 && n < static_cast<std::int64_t>(names.size())) {
            out = static_cast<int>(n);
            return {};
        }
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        int i = 0;
        for (std::string_view n : names) {
            if (SameLetters(s, n)) {
                out = i;
                return {};
            }
            ++i;
        }
    }
    return Fail("field '" + std::string(name) + "': expected one of " + list);
}

Result<void> ReadColor(const PrefabFields& fields, std::string_view name, Color& out) {
    if (!fields.Has(name)) return {};
    const nlohmann::json& v = fields.Json()[std::string(name)];
    // Only texts are handled here; arrays and other values go to PrefabFields, which also reports
    // their errors.
    if (v.is_string()) {
        if (auto c = RichText::ParseColor(v.get<std::string>())) {
            out = *c;
            return {};
        }
        return Fail("field '" + std::string(name) +
                    "': expected [r, g, b], [r, g, b, a], \"#RRGGBB\" or a colour name");
    }
    return fields.Read(name, out);
}

Result<void> ReadPadding(const PrefabFields& fields, std::string_view name, Padding& out) {
    if (!fields.Has(name)) return {};
    const nlohmann::json& v = fields.Json()[std::string(name)];
    auto bad = [&] {
        return Fail("field '" + std::string(name) +
                    "': expected [left, right, top, bottom] or an object of those");
    };
    if (v.is_array()) {
        // The array form has no defaults: it needs all four numbers, unlike the object form below.
        if (v.size() != 4) return bad();
        float f[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!v[i].is_number()) return bad();
            f[i] = v[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
        return {};
    }
    if (!v.is_object()) return bad();
    // Starts from the current values, so { "left": 8 } changes only the left side. Working on a
    // copy keeps `out` whole if a later key turns out not to be a number.
    Padding p = out;
    for (auto [key, target] : {std::pair<const char*, float*>{"left", &p.left},
                               {"right", &p.right},
                               {"top", &p.top},
                               {"bottom", &p.bottom}}) {
        auto it = v.find(key);
        if (it == v.end()) continue;
        if (!it->is_number()) return bad();
        *target = it->get<float>();
    }
    out = p;
    return {};
}

Result<void> ReadRect(const PrefabFields& fields, std::string_view name, RectTransform*& out) {
    Node* node = nullptr;
    if (auto r = fields.Read(name, node); !r) return r;
    // An absent field keeps the old rectangle, whereas a field that is present but yields no node
    // sets it to null.
    if (!fields.Has(name)) return {};
    out = node ? &RectTransform::Of(*node) : nullptr;
    return {};
}

std::span<const std::string_view> TextAnchorNames() {
    // Static, so the returned span stays valid after the call.
    static constexpr std::string_view names[] = {"upperLeft",  "upperCenter",  "upperRight",
                                                 "middleLeft", "middleCenter", "middleRight",
                                                 "lowerLeft",  "lowerCenter",  "lowerRight"};
    return names;
}

}  // namespace ph::uifields
