/*
 * Turns JSON text into a BuildInfo by checking each member's type before reading it, so that bad
 * input comes back as a failed Result and not as an exception from the JSON library.
 */
#include "game/core/BuildInfo.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

ph::Result<void> ReadText(const nlohmann::json& json, const char* key, std::string& out) {
    auto it = json.find(key);
    // A null counts as absent: `out` keeps its value and the read succeeds.
    if (it == json.end() || it->is_null()) return {};
    if (!it->is_string()) return ph::Fail(std::string("BuildInfo: '") + key + "' is not a text");
    out = it->get<std::string>();
    return {};
}

}  // namespace

ph::Result<BuildInfo> BuildInfo::Parse(std::string_view jsonText) {
    // The final false turns parse exceptions off; broken text gives a discarded value, which the
    // next check catches.
    nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return ph::Fail("BuildInfo: the text is not a JSON object");
    BuildInfo info;
    for (auto [key, out] :
         {std::pair{"GameVersion", &info.GameVersion}, std::pair{"IOSAppUrl", &info.IOSAppUrl},
          std::pair{"AndroidAppUrl", &info.AndroidAppUrl}})
        if (auto r = ReadText(json, key, *out); !r) return ph::Fail(r.Error());
    if (auto it = json.find("InternalGameVersion"); it != json.end() && !it->is_null()) {
        // The range is tested on the 64-bit value, before narrowing: 3000000000 is refused instead
        // of wrapping to a negative number. A number written as 2.0 is refused too.
        if (!it->is_number_integer() ||
            it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            return ph::Fail("BuildInfo: 'InternalGameVersion' is not a 32-bit whole number");
        info.InternalGameVersion = static_cast<std::int32_t>(it->get<std::int64_t>());
    }
    return info;
}
