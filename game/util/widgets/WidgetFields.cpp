/*
 * Turns authored JSON fields into enum numbers, easing curves and reusable prefabs. The Read
 * functions share one contract: an absent field succeeds and leaves the output as it was, so the
 * widget's default stands, and a bad value fails with a text naming the field. ReadEase and
 * ReadTemplate add that handling of fields around ParseEase and ParseTemplate, which work on a
 * bare name or node.
 */
#include "game/util/widgets/WidgetFields.h"

#include <array>
#include <string>

namespace WidgetFields {

namespace {

// In the order of ph::Ease.
constexpr std::array<std::string_view, static_cast<std::size_t>(ph::Ease::Count)> EaseNames{
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

std::string Join(std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

// Matching is exact and case-sensitive, and an integer is taken as a position in `names`. With
// three names the range is 0 to 2; 3, -1, 1.0 and null all fail. `names` must not be empty, since
// the message computes its size minus one.
ph::Result<void> ReadEnumIndex(const ph::PrefabFields& fields, std::string_view field,
                               std::initializer_list<std::string_view> names, int& out) {
    const nlohmann::json& json = fields.Json();
    const auto it = json.find(field);
    if (it == json.end()) return {};
    const std::string expected = "field '" + std::string(field) + "': one of " + Join(names) +
                                 " or 0 to " + std::to_string(names.size() - 1);
    if (it->is_number_integer()) {
        // Read as 64 bits so that the range is checked before the value is narrowed to int.
        const auto value = it->get<std::int64_t>();
        if (value < 0 || value >= static_cast<std::int64_t>(names.size()))
            return ph::Fail(expected);
        out = static_cast<int>(value);
        return {};
    }
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        int index = 0;
        for (std::string_view name : names) {
            if (name == text) {
                out = index;
                return {};
            }
            ++index;
        }
    }
    return ph::Fail(expected);
}

// The position in EaseNames is the enum value: "InSine" at index 1 gives the member numbered 1.
// Inserting a curve in ph::Ease therefore needs the same insertion in the table.
bool ParseEase(std::string_view name, ph::Ease& out) {
    for (std::size_t i = 0; i < EaseNames.size(); ++i) {
        if (EaseNames[i] == name) {
            out = static_cast<ph::Ease>(i);
            return true;
        }
    }
    return false;
}

ph::Result<void> ReadEase(const ph::PrefabFields& fields, std::string_view field, ph::Ease& out) {
    if (!fields.Has(field)) return {};
    std::string name;
    if (auto r = fields.Read(field, name); !r) return r;
    if (!ParseEase(name, out))
        return ph::Fail("field '" + std::string(field) + "': no easing curve named '" + name + "'");
    return {};
}

ph::Result<std::shared_ptr<const ph::Prefab>> ParseTemplate(const nlohmann::json& description,
                                                            std::string_view name) {
    if (!description.is_object()) return ph::Fail("a node description is expected");
    // Prefab::Parse takes text, so the node is wrapped as the "root" of a small prefab and written
    // out again before parsing.
    const nlohmann::json prefab = {{"name", std::string(name)}, {"root", description}};
    ph::Result<ph::Prefab> parsed = ph::Prefab::Parse(prefab.dump(), std::string(name));
    if (!parsed) return ph::Fail(parsed.Error());
    return std::shared_ptr<const ph::Prefab>(
        std::make_shared<ph::Prefab>(std::move(parsed).Value()));
}

ph::Result<void> ReadTemplate(const ph::PrefabFields& fields, std::string_view field,
                              std::string_view name, std::shared_ptr<const ph::Prefab>& out) {
    const nlohmann::json& json = fields.Json();
    const auto it = json.find(field);
    if (it == json.end()) return {};
    ph::Result<std::shared_ptr<const ph::Prefab>> parsed = ParseTemplate(*it, name);
    // ParseTemplate knows nothing of the field, so its name is put in front of the error here.
    if (!parsed) return ph::Fail("field '" + std::string(field) + "': " + parsed.Error());
    out = std::move(parsed).Value();
    return {};
}

}  // namespace WidgetFields
