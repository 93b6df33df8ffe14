// The build record as the content build writes it, and what a broken one gives.
#include <gtest/gtest.h>

#include "game/core/BuildInfo.h"

namespace {

TEST(BuildInfo, ReadsTheRecordTheContentBuildWrites) {
    auto info = BuildInfo::Parse(R"({"GameVersion": "0.1.0", "InternalGameVersion": 100,
        "IOSAppUrl": "", "AndroidAppUrl": "https://play.google.com/store/apps/details?id=x"})");
    ASSERT_TRUE(info) << info.Error();
    EXPECT_EQ(info->GameVersion, "0.1.0");
    EXPECT_EQ(info->InternalGameVersion, 100);
    EXPECT_EQ(info->IOSAppUrl, "");
    EXPECT_EQ(info->AndroidAppUrl, "https://play.google.com/store/apps/details?id=x");

    // A missing member and a null one are both accepted: the two URLs are left out here, and the
    // null GameVersion comes back as an empty string.
    auto sparse = BuildInfo::Parse(R"({"InternalGameVersion": 3, "GameVersion": null})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->InternalGameVersion, 3);
    EXPECT_EQ(sparse->GameVersion, "");
}

TEST(BuildInfo, RefusesWhatIsNotARecordNamingTheMember) {
    // Each text is paired with a fragment that its error must contain. The last number is whole
    // but above 2147483647, the top of a 32-bit signed integer, so it must be refused rather than
    // wrapped.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"GameVersion\": 3}", "'GameVersion'"},
        {"{\"InternalGameVersion\": \"100\"}", "'InternalGameVersion'"},
        {"{\"InternalGameVersion\": 1.5}", "'InternalGameVersion'"},
        {"{\"InternalGameVersion\": 99999999999}", "'InternalGameVersion'"},
    };
    for (const auto& [text, expected] : cases) {
        // A text that parses ends the whole test at the ASSERT, because the next line reads
        // Error(), which has a meaning just for a failed parse.
        auto info = BuildInfo::Parse(text);
        ASSERT_FALSE(info) << text;
        EXPECT_NE(info.Error().find(expected), std::string::npos) << info.Error();
    }
}

}  // namespace
