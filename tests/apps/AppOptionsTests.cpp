// The game's command line.
#include <gtest/gtest.h>

#include "apps/pairheap/AppOptions.h"

namespace {

TEST(AppOptions, ParsesFlagsAndValues) {
    // Mixes both ways to give a value: as the next argument and after an equals sign.
    auto o =
        AppOptions::Parse({"--headless", "--frames", "120", "--level=7", "--report", "r.json"});
    ASSERT_TRUE(o) << o.Error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->level, 7);
    EXPECT_EQ(o->report, "r.json");
    // A flag that was not given stays off.
    EXPECT_FALSE(o->autoplay);
}

TEST(AppOptions, ParsesTheLevelRunOptions) {
    // 4294967295 is the largest 32-bit unsigned value; the rejection test uses the next number up
    // and expects "too large".
    auto o = AppOptions::Parse({"--plain", "--autoplay", "--level", "3", "--levels", "5", "--seed",
                                "4294967295", "--window", "GameWindow", "--lang=ru"});
    ASSERT_TRUE(o) << o.Error();
    EXPECT_TRUE(o->plain);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->level, 3);
    EXPECT_EQ(o->levels, 5);
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(o->window, "GameWindow");
    EXPECT_EQ(o->lang, "ru");

    // An empty command line is valid. The seed stays unset rather than 0, so a caller can tell
    // that none was chosen.
    auto plainDefaults = AppOptions::Parse({});
    ASSERT_TRUE(plainDefaults);
    EXPECT_EQ(plainDefaults->levels, 1);
    EXPECT_FALSE(plainDefaults->seed);
    EXPECT_FALSE(plainDefaults->plain);
}

TEST(AppOptions, ParsesTheScreenSize) {
    auto phone = AppOptions::Parse({"--offscreen", "--size", "1080x2400"});
    ASSERT_TRUE(phone) << phone.Error();
    ASSERT_TRUE(phone->size);
    EXPECT_EQ(phone->size->width, 1080);
    EXPECT_EQ(phone->size->height, 2400);

    // An uppercase X separates the two numbers as well.
    auto tablet = AppOptions::Parse({"--size=1536X2048"});
    ASSERT_TRUE(tablet) << tablet.Error();
    ASSERT_TRUE(tablet->size);
    EXPECT_EQ(tablet->size->width, 1536);
    EXPECT_EQ(tablet->size->height, 2048);

    auto unset = AppOptions::Parse({"--offscreen"});
    ASSERT_TRUE(unset);
    // Without the option the size is empty, not a default size.
    EXPECT_FALSE(unset->size);
}

TEST(AppOptions, RejectsWithAReason) {
    // Each case pairs a command line with a part of the message it must cause, so the rest of the
    // wording may change. "-3" after "--frames" is read as its value and refused as a number, not
    // as an unknown option. A width of 0 is reported as no size at all, while 99999 gets the
    // message with the limits.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value N"},
        {{"--frames", "ten"}, "'ten' is not a whole number"},
        {{"--frames", "-3"}, "'-3' is not a whole number"},
        {{"--headless=yes"}, "takes no value"},
        {{"--report="}, "needs a value"},
        {{"--level", "0"}, "levels start at 1"},
        {{"--levels", "0"}, "at least 1 level"},
        {{"--seed", "4294967296"}, "too large"},
        {{"--plain=1"}, "takes no value"},
        {{"--window"}, "needs a value NAME"},
        {{"--size"}, "needs a value WxH"},
        {{"--size", "1080"}, "'1080' is not a size"},
        {{"--size", "1080x"}, "'1080x' is not a size"},
        {{"--size", "x2400"}, "'x2400' is not a size"},
        {{"--size", "0x2400"}, "'0x2400' is not a size"},
        {{"--size", "-1080x2400"}, "is not a size"},
        {{"--size", "1080x2400x3"}, "is not a size"},
        {{"--size", "99999x2400"}, "1 to 8192 each"},
        {{"--size="}, "is not a size"},
    };
    for (const auto& [args, expected] : cases) {
        auto o = AppOptions::Parse(args);
        // Stops at the first command line that is wrongly accepted, because Error() below is only
        // meaningful on a failure. args[0] needs each case to hold at least one argument.
        ASSERT_FALSE(o) << args[0];
        EXPECT_NE(o.Error().find(expected), std::string::npos) << o.Error();
    }
}

TEST(AppOptions, UsageListsEveryOption) {
    const std::string usage = AppOptions::Usage();
    // The value names are part of the search text, so "--level N" is not satisfied by the entry
    // "--levels K". A new option has to be added to this list by hand.
    for (const char* name :
         {"--headless", "--frames N", "--version", "--help", "--level N", "--autoplay",
          "--report FILE", "--offscreen", "--screenshot FILE", "--levels K", "--seed S", "--plain",
          "--window NAME", "--lang CODE", "--demo-drop N", "--size WxH"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
