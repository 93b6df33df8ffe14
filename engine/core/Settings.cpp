/*
 * Builds the program's settings from a JSON file, with environment variables taking precedence
 * member by member. Load reads the file and hands its text and directory to Parse, which walks a
 * table of required text fields, checks key lengths and then reads the optional desktop host
 * section. Failures come back as a Result whose message names the file and mostly the field.
 * Current loads the default file on first use and keeps one shared instance, which SetCurrent can
 * supply or replace.
 */
#include "engine/core/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Error.h"

namespace ph {

namespace {
// One row per required text: its name in the file, the variable that overrides it, and the
// Settings member it fills. A row with isPath is resolved against the settings file's directory;
// mayBeEmpty allows an empty value, not a missing one.
struct Field {
    const char* name;
    const char* env;
    std::string Settings::*member;
    bool isPath;
    bool mayBeEmpty;
};

constexpr Field Fields[] = {
    {"dataDir", "PAIRHEAP_DATA_DIR", &Settings::dataDir, true, false},
    {"userDir", "PAIRHEAP_USER_DIR", &Settings::userDir, true, false},
    {"gameServerUrl", "PAIRHEAP_GAME_SERVER_URL", &Settings::gameServerUrl, false, false},
    {"timeServerUrl", "PAIRHEAP_TIME_SERVER_URL", &Settings::timeServerUrl, false, false},
    {"serverKey", "PAIRHEAP_SERVER_KEY", &Settings::serverKey, false, true},
    {"tableKey", "PAIRHEAP_TABLE_KEY", &Settings::tableKey, false, false},
    {"packageId", "PAIRHEAP_PACKAGE_ID", &Settings::packageId, false, false},
    {"caFile", "PAIRHEAP_CA_FILE", &Settings::caFile, true, true},
};

// The desktop host's members: a text, a number of seconds (not negative) or
// an integer, each from its variable, else the file's "desktopHost" object.
Result<void> ParseDesktopHost(const nlohmann::json& doc, const std::string& fileName,
                              DesktopHostSettings& out) {
    // Stands in when the file has no such section, so the lookups below find nothing and the
    // defaults already in `out` remain.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* section = &empty;
    if (auto it = doc.find("desktopHost"); it != doc.end()) {
        if (!it->is_object())
            return Fail("settings file '" + fileName + "': field 'desktopHost' must be an object");
        section = &*it;
    }
    auto where = [&](const char* name) {
        return "settings file '" + fileName + "': field 'desktopHost." + name + "'";
    };
    // The variable wins as soon as it is set, even to an empty text, and the file's member is then
    // not looked at.
    auto text = [&](const char* name, const char* env, std::string& value) -> Result<void> {
        if (const char* e = std::getenv(env)) {
            value = e;
        } else if (auto it = section->find(name); it != section->end()) {
            if (!it->is_string()) return Fail(where(name) + " must be a text");
            value = it->get<std::string>();
        }
        return {};
    };
    auto number = [&](const char* name, const char* env, double& value) -> Result<void> {
        if (const char* e = std::getenv(env)) {
            char* end = nullptr;
            const double v = std::strtod(e, &end);
            // The whole text must be used up: "2.5" passes, while "2.5s" stops at the s and an
            // empty text converts nothing, so both fail.
            if (end == e || *end != '\0')
                return Fail(where(name) + ": " + env + " is not a number");
            value = v;
        } else if (auto it = section->find(name); it != section->end()) {
            if (!it->is_number()) return Fail(where(name) + " must be a number");
            value = it->get<double>();
        }
        // Written as a negated comparison so that NaN, which strtod accepts as "nan", fails too;
        // `value < 0` would let it through.
        if (!(value >= 0)) return Fail(where(name) + " must not be negative");
        return {};
    };
    auto integer = [&](const char* name, const char* env, int& value) -> Result<void> {
        if (const char* e = std::getenv(env)) {
            char* end = nullptr;
            const long v = std::strtol(e, &end, 10);
            // The range is tested on the long before the cast. Where long has 64 bits, 3000000000
            // parses but is refused here instead of being cut down to an int.
            if (end == e || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
                return Fail(where(name) + ": " + env + " is not an integer");
            value = static_cast<int>(v);
        } else if (auto it = section->find(name); it != section->end()) {
            // A whole number written as 2.0 is a float to the JSON library and is refused.
            if (!it->is_number_integer()) return Fail(where(name) + " must be an integer");
            value = it->get<int>();
        }
        return {};
    };
    if (auto r = text("ads", "PAIRHEAP_DESKTOP_ADS", out.ads); !r) return r;
    // Runs on the final value, whether it came from the variable, the file or the default.
    if (out.ads != "ready" && out.ads != "unavailable" && out.ads != "late" &&
        out.ads != "failToShow" && out.ads != "skipped")
        return Fail(where("ads") + " must be one of ready, unavailable, late, failToShow, skipped");
    if (auto r = number("adLoadSeconds", "PAIRHEAP_DESKTOP_AD_LOAD_SECONDS", out.adLoadSeconds); !r)
        return r;
    if (auto r = number("adLateSeconds", "PAIRHEAP_DESKTOP_AD_LATE_SECONDS", out.adLateSeconds); !r)
        return r;
    if (auto r = number("adSeconds", "PAIRHEAP_DESKTOP_AD_SECONDS", out.adSeconds); !r) return r;
    if (auto r = integer("userType", "PAIRHEAP_DESKTOP_USER_TYPE", out.userType); !r) return r;
    if (auto r = number("attributionSeconds", "PAIRHEAP_DESKTOP_ATTRIBUTION_SECONDS",
                        out.attributionSeconds);
        !r)
        return r;
    return text("locale", "PAIRHEAP_DESKTOP_LOCALE", out.locale);
}

std::unique_ptr<Settings>& CurrentSettings() {
    // Created on the first call, so it is usable at any point of start-up; null means nothing has
    // been loaded or set yet.
    static std::unique_ptr<Settings> current;
    return current;
}
}  // namespace

Result<Settings> Settings::Parse(std::string_view jsonText, const std::string& fileName,
                                 const std::string& baseDir) {
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // turns into a failure.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail("settings file '" + fileName + "': not a JSON object");

    Settings s;
    for (const Field& f : Fields) {
        std::string value;
        bool present = false;
        // A variable set to an empty text still counts as present: it hides the file's value and
        // then fails below unless the row allows empty.
        if (const char* env = std::getenv(f.env)) {
            value = env;
            present = true;
        } else if (auto it = doc.find(f.name); it != doc.end()) {
            if (!it->is_string())
                return Fail("settings file '" + fileName + "': field '" + f.name +
                            "' must be a text");
            value = it->get<std::string>();
            present = true;
        }
        if (!present)
            return Fail("settings file '" + fileName + "': field '" + f.name + "' is missing");
        if (value.empty() && !f.mayBeEmpty)
            return Fail("settings file '" + fileName + "': field '" + f.name + "' is empty");
        // With baseDir "/opt/game/config", "../data" becomes "/opt/game/data". This holds for
        // paths from variables as well, so they do not depend on the working directory. An empty
        // path is left empty, as joining it would turn it into the directory itself.
        if (f.isPath && !value.empty() && std::filesystem::path(value).is_relative())
            value = (std::filesystem::path(baseDir) / value).lexically_normal().string();
        s.*f.member = std::move(value);
    }
    if (s.tableKey.size() != 16)
        return Fail("settings file '" + fileName +
                    "': field 'tableKey' must be 16 ASCII characters");
    // The table lets this key be empty, so the length applies only when one is given.
    if (!s.serverKey.empty() && s.serverKey.size() != 64)
        return Fail("settings file '" + fileName +
                    "': field 'serverKey' must be 64 hexadecimal digits");
    // Result<void> does not convert to Result<Settings>, so the message is wrapped anew.
    if (auto r = ParseDesktopHost(doc, fileName, s.desktopHost); !r) return Failure{r.Error()};
    return s;
}

Result<Settings> Settings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("settings file '" + path + "': cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Made absolute before the file name is cut off, so "config/settings.json" gives a full
    // directory and later changes of the working directory do not move the resolved paths.
    const std::string base = std::filesystem::absolute(path).parent_path().string();
    return Parse(text.str(), path, base);
}

std::string Settings::DefaultPath() {
    // Here an empty variable counts as unset, unlike the field variables in Parse. The fallback is
    // relative to the working directory.
    if (const char* p = std::getenv("PAIRHEAP_SETTINGS"); p && *p) return p;
    return "config/settings.json";
}

// Throws Error when loading fails; nothing is stored then, so the next call tries again. After a
// SetCurrent no file is read.
const Settings& Settings::Current() {
    auto& current = CurrentSettings();
    if (!current) {
        Result<Settings> loaded = Load(DefaultPath());
        if (!loaded) throw Error(loaded.Error());
        current = std::make_unique<Settings>(std::move(loaded).Value());
    }
    return *current;
}

// Frees the previous instance, so references obtained from Current before this call are no longer
// valid.
void Settings::SetCurrent(Settings settings) {
    CurrentSettings() = std::make_unique<Settings>(std::move(settings));
}

}  // namespace ph
