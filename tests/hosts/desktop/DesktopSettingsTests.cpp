// The desktop host's settings: absent means the defaults, every member is
// read and checked, and each has its environment override.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Settings.h"

namespace {

// Checks how the desktop host's section is parsed by passing small JSON documents through
// ph::Settings::Parse and comparing the result or the error text. The members here stand without
// their outer braces and include no "desktopHost", so each test decides whether that section is
// present.
const std::string Base = R"("dataDir":"d","userDir":"u","gameServerUrl":"https://g",
  "timeServerUrl":"https://t","serverKey":"","tableKey":"PairheapTables01",
  "packageId":"p","caFile":"")";

// The extra text goes straight after Base's last member, so it must be empty or begin with a
// comma: "" gives {Base}, and ,"desktopHost":{} adds the section.
ph::Result<ph::Settings> ParseWith(const std::string& extra) {
    return ph::Settings::Parse("{" + Base + extra + "}", "settings.json", "/base");
}

TEST(DesktopSettingsTest, AnOlderFileWithoutTheSectionGetsTheDefaults) {
    ph::Result<ph::Settings> s = ParseWith("");
    ASSERT_TRUE(s) << s.Error();
    const ph::DesktopHostSettings& d = s->desktopHost;
    EXPECT_EQ(d.ads, "ready");
    EXPECT_EQ(d.adLoadSeconds, 1);
    EXPECT_EQ(d.adLateSeconds, 30);
    EXPECT_EQ(d.adSeconds, 5);
    EXPECT_EQ(d.userType, 1);
    EXPECT_EQ(d.attributionSeconds, 1);
    EXPECT_EQ(d.locale, "");
}

TEST(DesktopSettingsTest, EveryMemberIsRead) {
    // Every value differs from its default, so a member left unread would fail its check. The four
    // durations also differ from one another, which exposes a mix-up between them.
    ph::Result<ph::Settings> s = ParseWith(
        R"(,"desktopHost":{"ads":"skipped","adLoadSeconds":0.25,"adLateSeconds":9,
           "adSeconds":2,"userType":0,"attributionSeconds":3.5,"locale":"ko_KR"})");
    ASSERT_TRUE(s) << s.Error();
    const ph::DesktopHostSettings& d = s->desktopHost;
    EXPECT_EQ(d.ads, "skipped");
    // 0.25 and 3.5 are exact in binary, so plain equality needs no tolerance.
    EXPECT_EQ(d.adLoadSeconds, 0.25);
    EXPECT_EQ(d.adLateSeconds, 9);
    EXPECT_EQ(d.adSeconds, 2);
    EXPECT_EQ(d.userType, 0);
    EXPECT_EQ(d.attributionSeconds, 3.5);
    EXPECT_EQ(d.locale, "ko_KR");
}

TEST(DesktopSettingsTest, BadMembersAreNamed) {
    struct Case {
        const char* section;
        const char* named;
    };
    // The cases cover a section that is not an object, an unlisted word, a negative duration, a
    // number given as a string, a fraction for an integer and a number for a string.
    for (const Case& c : {Case{R"("desktopHost":[])", "'desktopHost'"},
                          Case{R"("desktopHost":{"ads":"sometimes"})", "desktopHost.ads"},
                          Case{R"("desktopHost":{"adSeconds":-1})", "desktopHost.adSeconds"},
                          Case{R"("desktopHost":{"adSeconds":"5"})", "desktopHost.adSeconds"},
                          Case{R"("desktopHost":{"userType":1.5})", "desktopHost.userType"},
                          Case{R"("desktopHost":{"locale":7})", "desktopHost.locale"}}) {
        // The sections carry no leading comma, so it is added here to keep the JSON well formed;
        // otherwise the parse would fail for the wrong reason.
        ph::Result<ph::Settings> s = ParseWith(std::string(",") + c.section);
        ASSERT_FALSE(s) << c.section;
        EXPECT_NE(s.Error().find(c.named), std::string::npos) << s.Error();
    }
}

TEST(DesktopSettingsTest, TheEnvironmentOverridesTheFile) {
    // Set before parsing, because Parse itself applies the overrides.
    setenv("PAIRHEAP_DESKTOP_ADS", "failToShow", 1);
    setenv("PAIRHEAP_DESKTOP_AD_LOAD_SECONDS", "0.5", 1);
    setenv("PAIRHEAP_DESKTOP_AD_LATE_SECONDS", "12", 1);
    setenv("PAIRHEAP_DESKTOP_AD_SECONDS", "0", 1);
    setenv("PAIRHEAP_DESKTOP_USER_TYPE", "-2", 1);
    setenv("PAIRHEAP_DESKTOP_ATTRIBUTION_SECONDS", "4", 1);
    setenv("PAIRHEAP_DESKTOP_LOCALE", "de_DE", 1);
    // The file's ads and userType conflict with the environment, which must win; the other five
    // members are absent, so their overrides replace defaults.
    ph::Result<ph::Settings> s = ParseWith(R"(,"desktopHost":{"ads":"ready","userType":1})");
    ASSERT_TRUE(s) << s.Error();
    const ph::DesktopHostSettings& d = s->desktopHost;
    EXPECT_EQ(d.ads, "failToShow");
    EXPECT_EQ(d.adLoadSeconds, 0.5);
    EXPECT_EQ(d.adLateSeconds, 12);
    // Zero is accepted, although -1 is refused in the file.
    EXPECT_EQ(d.adSeconds, 0);
    EXPECT_EQ(d.userType, -2);
    EXPECT_EQ(d.attributionSeconds, 4);
    EXPECT_EQ(d.locale, "de_DE");

    // The override is checked even when the file has no section, and the error names the variable.
    setenv("PAIRHEAP_DESKTOP_AD_SECONDS", "soon", 1);
    ph::Result<ph::Settings> bad = ParseWith("");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Error().find("PAIRHEAP_DESKTOP_AD_SECONDS"), std::string::npos);
    // The environment belongs to the whole process, so leftover values would reach later parses.
    for (const char* name : {"PAIRHEAP_DESKTOP_ADS", "PAIRHEAP_DESKTOP_AD_LOAD_SECONDS",
                             "PAIRHEAP_DESKTOP_AD_LATE_SECONDS", "PAIRHEAP_DESKTOP_AD_SECONDS",
                             "PAIRHEAP_DESKTOP_USER_TYPE", "PAIRHEAP_DESKTOP_ATTRIBUTION_SECONDS",
                             "PAIRHEAP_DESKTOP_LOCALE"})
        unsetenv(name);
}

}  // namespace
