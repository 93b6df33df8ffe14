// The game's command line.
#include <gtest/gtest.h>

#include "apps/pairheap/AppOptions.h"

namespace {

TEST(AppOptions, ParsesFlagsAndValues) {
    auto o =
        AppOptions::Parse({"--headless", "--frames", "120", "--level=7", "--report", "r.json"});
    ASSERT_TRUE(o) << o.Error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->level, 7);
    EXPECT_EQ(o->report, "r.json");
    EXPECT_FALSE(o->autoplay);
}

TEST(AppOptions, RejectsWithAReason) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value N"},
        {{"--frames", "ten"}, "'ten' is not a whole number"},
        {{"--frames", "-3"}, "'-3' is not a whole number"},
        {{"--headless=yes"}, "takes no value"},
        {{"--report="}, "needs a value"},
    };
    for (const auto& [args, expected] : cases) {
        auto o = AppOptions::Parse(args);
        ASSERT_FALSE(o) << args[0];
        EXPECT_NE(o.Error().find(expected), std::string::npos) << o.Error();
    }
}

TEST(AppOptions, UsageListsEveryOption) {
    const std::string usage = AppOptions::Usage();
    for (const char* name : {"--headless", "--frames N", "--version", "--help", "--level N",
                             "--autoplay", "--report FILE", "--offscreen", "--screenshot FILE"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
