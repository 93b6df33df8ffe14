#include "engine/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Error.h"

namespace ph {

namespace {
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

std::unique_ptr<Settings>& CurrentSettings() {
    static std::unique_ptr<Settings> current;
    return current;
}
}  // namespace

Result<Settings> Settings::Parse(std::string_view jsonText, const std::string& fileName,
                                 const std::string& baseDir) {
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail("settings file '" + fileName + "': not a JSON object");

    Settings s;
    for (const Field& f : Fields) {
        std::string value;
        bool present = false;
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
        if (f.isPath && !value.empty() && std::filesystem::path(value).is_relative())
            value = (std::filesystem::path(baseDir) / value).lexically_normal().string();
        s.*f.member = std::move(value);
    }
    if (s.tableKey.size() != 16)
        return Fail("settings file '" + fileName +
                    "': field 'tableKey' must be 16 ASCII characters");
    if (!s.serverKey.empty() && s.serverKey.size() != 64)
        return Fail("settings file '" + fileName +
                    "': field 'serverKey' must be 64 hexadecimal digits");
    return s;
}

Result<Settings> Settings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("settings file '" + path + "': cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string base = std::filesystem::absolute(path).parent_path().string();
    return Parse(text.str(), path, base);
}

std::string Settings::DefaultPath() {
    if (const char* p = std::getenv("PAIRHEAP_SETTINGS"); p && *p) return p;
    return "config/settings.json";
}

const Settings& Settings::Current() {
    auto& current = CurrentSettings();
    if (!current) {
        Result<Settings> loaded = Load(DefaultPath());
        if (!loaded) throw Error(loaded.Error());
        current = std::make_unique<Settings>(std::move(loaded).Value());
    }
    return *current;
}

void Settings::SetCurrent(Settings settings) {
    CurrentSettings() = std::make_unique<Settings>(std::move(settings));
}

}  // namespace ph
