// Settings: one JSON file, environment overrides, clear errors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Settings.h"

namespace ph {
namespace {

// ErrorsNameTheFileAndTheField edits copies of this text by searching for the tableKey value and
// the packageId pair. Their spelling and spacing must stay the same there, or find returns npos
// and replace throws.
constexpr const char* Good = R"({
  "dataDir": "data", "userDir": "/var/tmp/user", "gameServerUrl": "https://127.0.0.1:1",
  "timeServerUrl": "https://127.0.0.1:2", "serverKey": "", "tableKey": "0123456789abcdef",
  "packageId": "com.example", "caFile": ""
})";

TEST(Settings, ParsesAndResolvesRelativeFolders) {
    auto s = Settings::Parse(Good, "settings.json", "/opt/game/config");
    ASSERT_TRUE(s) << s.Error();
    // The relative "data" is joined to the folder given as the third argument, while userDir,
    // already absolute, comes through as written.
    EXPECT_EQ(s->dataDir, "/opt/game/config/data");
    EXPECT_EQ(s->userDir, "/var/tmp/user");
    EXPECT_EQ(s->tableKey, "0123456789abcdef");
    EXPECT_EQ(s->caFile, "");
}

TEST(Settings, EnvironmentOverridesTheFile) {
    ::setenv("PAIRHEAP_USER_DIR", "/tmp/elsewhere", 1);
    ::setenv("PAIRHEAP_DATA_DIR", "/tmp/data", 1);
    // Parse reads the variables during the call, so they are unset straight after it. An ASSERT
    // that returned early before that would leak them into later tests.
    auto s = Settings::Parse(Good, "settings.json", "/opt");
    ::unsetenv("PAIRHEAP_USER_DIR");
    ::unsetenv("PAIRHEAP_DATA_DIR");
    ASSERT_TRUE(s) << s.Error();
    EXPECT_EQ(s->userDir, "/tmp/elsewhere");
    EXPECT_EQ(s->dataDir, "/tmp/data");
}

struct BadSettings {
    std::string json;
    // A substring of the message, so a case can check the field alone.
    std::string expected;
};

TEST(Settings, ErrorsNameTheFileAndTheField) {
    // The replaced lengths must match the searched text: 16 for the key, 26 for the whole
    // packageId pair with its quotes and space.
    const std::vector<BadSettings> cases = {
        {"{", "'my.json': not a JSON object"},
        {R"({"dataDir": "d"})", "'my.json': field 'userDir' is missing"},
        {R"({"dataDir": 5})", "field 'dataDir' must be a text"},
        {std::string(Good).replace(std::string(Good).find("0123456789abcdef"), 16, "short"),
         "field 'tableKey' must be 16"},
        {std::string(Good).replace(std::string(Good).find("\"packageId\": \"com.example\""), 26,
                                   "\"packageId\": \"\""),
         "field 'packageId' is empty"},
    };
    for (const auto& c : cases) {
        auto s = Settings::Parse(c.json, "my.json", "/");
        ASSERT_FALSE(s) << c.json;
        EXPECT_NE(s.Error().find(c.expected), std::string::npos) << s.Error();
    }
}

TEST(Settings, MissingFileIsAnError) {
    auto s = Settings::Load("/nonexistent/settings.json");
    ASSERT_FALSE(s);
    EXPECT_NE(s.Error().find("/nonexistent/settings.json"), std::string::npos);
}

TEST(Settings, ShippedFileLoads) {
    // ctest points PAIRHEAP_SETTINGS at the repository's settings file.
    auto s = Settings::Load(Settings::DefaultPath());
    EXPECT_TRUE(s) << s.Error();
}

}  // namespace
}  // namespace ph
