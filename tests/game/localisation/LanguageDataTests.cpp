/*
 * Checks the path from the host's locale to a localised string: codes or locale variables are
 * turned into a Language, the language picks a column of the LanguageInfo table, and an empty or
 * unknown entry falls back to English or the key. The host source, the loaded table, the log level
 * and the process environment are shared static state. Tests on the fixture get these set and put
 * back around them, while plain tests that touch them restore them by themselves. The last two
 * tests cover the event that tells components to refresh after a language change, including edits
 * made while it is being raised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageData.h"
#include "tests/game/localisation/LocalisationFixture.h"
#include "tests/game/util/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using LanguageDataTest = LocalisationTest;

// The numbers matter outside the code, since prefab data may store a language as a number, so
// renumbering a member would change what existing data means.
TEST(LanguageTest, MembersKeepTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(Language::English), 1);
    EXPECT_EQ(static_cast<int>(Language::Osmanli), 11);
    EXPECT_EQ(static_cast<int>(Language::Russian), 17);
    // The list has to run without gaps from 1, so index i holds value i + 1: Osmanli (11) sits at
    // index 10 and Russian (17) at index 16.
    for (std::size_t i = 0; i < AllLanguages.size(); ++i) {
        const Language language = AllLanguages[i];
        EXPECT_EQ(static_cast<std::size_t>(language), i + 1);
        // Starts as value 0, which is no member, so a parse that returned true without writing its
        // result would fail the comparison below.
        Language parsed{};
        ASSERT_TRUE(ParseLanguage(LanguageName(language), parsed)) << LanguageText(language);
        EXPECT_EQ(parsed, language);
    }
    EXPECT_EQ(LanguageText(Language::SimplifiedChinese), "SimplifiedChinese");
    // A value without a member is written as its decimal digits; the log line for an unknown
    // language relies on this to show the number.
    EXPECT_EQ(LanguageText(static_cast<Language>(0)), "0");
    EXPECT_EQ(LanguageText(static_cast<Language>(42)), "42");
    Language unused{};
    // Names are matched with their case, so "english" does not find English.
    EXPECT_FALSE(ParseLanguage("english", unused));
}

TEST(LanguageFromCodesTest, HostCodesChooseTheLanguage) {
    struct Case {
        const char* language;
        const char* country;
        Language expected;
    };
    // Korean, Japanese and Russian are decided by the language code alone. Chinese also looks at
    // the country: TW and HK give Traditional, while an empty or other country gives Simplified. A
    // pair that matches nothing ends as English.
    const std::vector<Case> cases{
        {"EN", "US", Language::English},
        {"EN", "", Language::English},
        {"JA", "JP", Language::Japanese},
        {"KO", "KR", Language::Korean},
        {"KO", "US", Language::Korean},
        {"KO", "", Language::Korean},
        {"ZH", "CN", Language::SimplifiedChinese},
        {"ZH", "SG", Language::SimplifiedChinese},
        {"ZH", "", Language::SimplifiedChinese},
        {"ZH", "TW", Language::TraditionalChinese},
        {"ZH", "HK", Language::TraditionalChinese},
        {"ZH", "hk", Language::SimplifiedChinese},  // codes are compared exactly
        {"RU", "RU", Language::Russian},
        {"PT", "BR", Language::English},
        {"FR", "FR", Language::English},
        {"TH", "TH", Language::English},
        {"en", "US", Language::English},
        {"ja", "JP", Language::English},  // the host upper-cases; lower case is no match
        {"", "", Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageData::LanguageFromCodes(c.language, c.country), c.expected)
            << c.language << "_" << c.country;
    }
}

TEST(HostLanguageCodesTest, DesktopLocaleTextsGiveUpperCasedCodes) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The language is the part before the first '_' or '-', and an encoding after '.' or a
    // modifier after '@' is dropped. In "zh-Hant-TW" the middle part is a script, not a country,
    // so TW must still be found. Upper-casing is needed because LanguageFromCodes compares
    // exactly.
    const std::vector<Case> cases{
        {"ja_JP.UTF-8", "JA", "JP"},
        {"zh_TW.UTF-8", "ZH", "TW"},
        {"zh_HK", "ZH", "HK"},
        {"zh-Hant-TW", "ZH", "TW"},
        {"ru_RU.KOI8-R", "RU", "RU"},
        {"sr_RS@latin", "SR", "RS"},
        {"de", "DE", ""},
        {"C", "C", ""},
        {"C.UTF-8", "C", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const HostLanguageCodes codes = HostLanguageCodes::FromLocaleText(c.locale);
        EXPECT_EQ(codes.Language, c.language) << c.locale;
        EXPECT_EQ(codes.Country, c.country) << c.locale;
    }
}

// Puts the three locale variables back as they were.
class LocaleEnvironment {
public:
    // Copies each value into a string, because the pointer from getenv may stop being valid once
    // setenv changes the variable. An unset variable is kept as nullopt, which differs from one
    // set to an empty text.
    LocaleEnvironment() {
        for (const char* name : Names) {
            const char* value = ::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs at the end of the scope, also when a test leaves early. Variables that were unset
    // before are removed again rather than left behind as empty ones.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (saved_[i])
                ::setenv(Names[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(Names[i]);
        }
    }
    // A null argument unsets the variable and "" sets it to an empty text, so both situations can
    // be tested. The arguments must stay in the order of Names, as they are paired by index.
    static void Set(const char* all, const char* messages, const char* lang) {
        const std::array<const char*, 3> values{all, messages, lang};
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (values[i])
                ::setenv(Names[i], values[i], 1);
            else
                ::unsetenv(Names[i]);
        }
    }

private:
    // Listed from the strongest to the weakest variable; saved_ holds one entry for each at the
    // same index.
    static constexpr std::array<const char*, 3> Names{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(HostLanguageCodesTest, WithoutAHostTheDesktopLocaleDecides) {
    // Has to be constructed before the first Set, or it would save the test's values instead of
    // the real ones.
    LocaleEnvironment restore;
    // An empty source means no host is asked, which is what lets the locale variables decide.
    HostLanguageCodes::SetSource({});
    LocaleEnvironment::Set(nullptr, nullptr, "ko_KR.UTF-8");
    EXPECT_EQ(LanguageData::SystemLanguage(), Language::Korean);
    // Each step adds a stronger variable while the weaker ones keep their values: LC_MESSAGES
    // beats LANG here, and LC_ALL beats both in the next step.
    LocaleEnvironment::Set(nullptr, "zh_TW.UTF-8", "ko_KR.UTF-8");
    EXPECT_EQ(LanguageData::CurLanguage(), Language::TraditionalChinese);
    LocaleEnvironment::Set("ja_JP.UTF-8", "zh_TW.UTF-8", "ko_KR.UTF-8");
    EXPECT_EQ(LanguageData::CurLanguage(), Language::Japanese);
    LocaleEnvironment::Set("", "", "ru_RU.UTF-8");  // empty variables are skipped
    EXPECT_EQ(LanguageData::CurLanguage(), Language::Russian);
    LocaleEnvironment::Set(nullptr, nullptr, nullptr);
    EXPECT_EQ(LanguageData::CurLanguage(), Language::English);

    // A host source takes over, read anew on every lookup.
    std::string reported = "RU";
    // The lambda holds a reference to the local string, so assigning to it changes the next
    // lookup. For the same reason the source must be cleared before the string goes out of scope,
    // which the last line of the test does.
    HostLanguageCodes::SetSource([&reported] { return HostLanguageCodes{reported, ""}; });
    EXPECT_EQ(LanguageData::CurLanguage(), Language::Russian);
    reported = "JA";
    EXPECT_EQ(LanguageData::CurLanguage(), Language::Japanese);
    HostLanguageCodes::SetSource({});
}

// One loaded table serves every case; switching the codes changes just the column that is read, so
// no Reset is needed between rows.
TEST_F(LanguageDataTest, LooksUpTheCurrentLanguageWithFallbacks) {
    struct Case {
        const char* language;
        const char* country;
        const char* key;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"EN", "US", "btn_start", "Start"},
        {"JA", "JP", "btn_start", "スタート"},
        {"KO", "KR", "btn_start", "시작"},
        {"ZH", "CN", "btn_start", "开始"},
        {"ZH", "TW", "btn_start", "開始"},
        {"RU", "RU", "btn_start", "Старт"},
        // Russian column empty: English.
        {"RU", "RU", "title_pause", "Paused"},
        {"JA", "JP", "title_pause", "一時停止"},
        // English and Japanese empty: the key itself.
        {"JA", "JP", "only_russian", "only_russian"},
        {"RU", "RU", "only_russian", "Только"},
        // Texts come unformatted; filling {0} is the components' work.
        {"EN", "US", "next_cash", "{0} more levels to cash"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        UseCodes(c.language, c.country);
        EXPECT_EQ(LanguageData::GetLocalization(c.key), c.expected) << c.language << " " << c.key;
    }
    EXPECT_TRUE(log.lines.empty()) << "fallbacks are quiet";
}

TEST_F(LanguageDataTest, AMissingKeyShowsTheKeyAndLogsOneErrorPerLookup) {
    LogCapture log;
    EXPECT_EQ(LanguageData::GetLocalization("no_such_key"), "no_such_key");
    // Stops the test on a wrong count, since the next lines index into the captured list.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, ph::LogSeverity::Error);
    // Bodies gives the lines without their leading time head, so whole messages can be compared;
    // the raw text still has it.
    EXPECT_THAT(log.Bodies(), ElementsAre("LanguageInfoDic doesn't contains key:no_such_key"));
    EXPECT_EQ(log.lines[0].text.front(), '[') << "a Dbg line with its time head";

    // Keys are compared exactly.
    EXPECT_EQ(LanguageData::GetLocalization("BTN_START"), "BTN_START");
    // A key that looks like a placeholder is treated as plain text and comes back unchanged.
    // Together with the two lookups before it this makes three errors, one for each failed lookup.
    EXPECT_EQ(LanguageData::GetLocalization("{0}"), "{0}");
    EXPECT_EQ(log.lines.size(), 3u);

    // The error is a Dbg line, so the released game's NOLOG level silences it.
    Dbg::DebugLevel = DEBUGLEVEL::NOLOG;
    // The key is still returned at this level; only the log line is missing, so the count stays at
    // three. The fixture's TearDown puts the level back.
    EXPECT_EQ(LanguageData::GetLocalization("no_such_key"), "no_such_key");
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(LanguageDataTest, ALanguageValueThatIsNoMemberLogsAndGivesTheKey) {
    LogCapture log;
    // A number outside the enum gives the key straight away, although the row has an English text.
    // Contrast this with Polish at the end of the test, a real member whose column is empty and
    // which therefore falls back to "Paused".
    EXPECT_EQ(LanguageData::GetLocalization("btn_start", static_cast<Language>(42)), "btn_start");
    EXPECT_THAT(log.Bodies(), ElementsAre("LanguageInfo doesn't have language:42"));
    // Every member picks its own column.
    const XlsxInfo::LanguageInfo& row = LanguageData::LanguageInfoDic().at("btn_start");
    for (const Language language : AllLanguages)
        EXPECT_NE(LanguageData::Column(row, language), nullptr) << LanguageText(language);
    EXPECT_EQ(LanguageData::Column(row, static_cast<Language>(0)), nullptr);
    EXPECT_EQ(LanguageData::GetLocalization("title_pause", Language::Polish), "Paused");
}

TEST_F(LanguageDataTest, TheTableIsLoadedOnceAndIndexedByKey) {
    const auto& dictionary = LanguageData::LanguageInfoDic();
    ASSERT_EQ(dictionary.size(), 4u);
    EXPECT_EQ(dictionary.at("title_pause").Japanese, "一時停止");
    // Replaces the file with a valid but empty table, so a second read would show up as a missing
    // "btn_start".
    WriteTable("LanguageInfo", R"({"data":[]})");
    EXPECT_EQ(LanguageData::GetLocalization("btn_start"), "Start") << "not read again";
    // Drops the loaded table, and the next access reads the file again. A table without rows is
    // accepted and gives an empty dictionary instead of an error.
    LanguageData::Reset();
    EXPECT_TRUE(LanguageData::LanguageInfoDic().empty());
}

TEST_F(LanguageDataTest, ABrokenTableRaisesAnErrorNamingItAndIsTriedAgain) {
    // This takes effect because the fixture writes its table without loading it, so the first
    // lookup below reads the duplicate keys.
    WriteTable("LanguageInfo", R"({"data":[{"Key":"a","English":"A"},{"Key":"a","English":"B"}]})");
    try {
        (void)LanguageData::GetLocalization("a");
        FAIL() << "no error";
    } catch (const ph::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("LanguageInfo"));
        // The message counts rows from 1, so the first two entries of the list are rows 1 and 2.
        EXPECT_THAT(e.what(), HasSubstr("key \"a\" is used by rows 1 and 2"));
    }
    // No Reset is called from here on: a failed load leaves nothing cached, so each access reads
    // the file anew until one succeeds.
    std::filesystem::remove(TableFile("LanguageInfo"));
    EXPECT_THROW((void)LanguageData::LanguageInfoDic(), ph::Error);
    WriteTable("LanguageInfo", LanguageTable);
    EXPECT_EQ(LanguageData::GetLocalization("btn_start"), "Start");
}

TEST_F(LanguageDataTest, CashIsWrittenForTheCurrentLanguage) {
    struct Case {
        const char* language;
        std::int32_t cash;
        const char* expected;
    };
    // English treats the amount as hundredths, so 5 gives $0.05 and 123456 gives $1234.56.
    // Japanese writes it as it is. Korean writes a positive amount times ten, so 150 gives ₩1500,
    // while 0 and -5 keep their digits.
    const std::vector<Case> cases{
        {"KO", 0, "₩0"},      {"KO", 7, "₩70"},    {"KO", 150, "₩1500"},
        {"KO", -5, "₩-5"},    {"JA", 150, "¥150"}, {"JA", 0, "¥0"},
        {"EN", 150, "$1.50"}, {"EN", 5, "$0.05"},  {"EN", 123456, "$1234.56"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        UseCodes(c.language, "");
        EXPECT_EQ(LanguageData::ConvertCashToLanguage(c.cash), c.expected) << c.language << c.cash;
    }
    EXPECT_TRUE(log.lines.empty());

    // These languages have no cash form of their own: the bare number is returned and each call
    // logs one line naming the language.
    UseCodes("ZH", "CN");
    EXPECT_EQ(LanguageData::ConvertCashToLanguage(1234), "1234");
    UseCodes("RU", "");
    EXPECT_EQ(LanguageData::ConvertCashToLanguage(-20), "-20");
    EXPECT_THAT(log.Bodies(), ElementsAre("LanguageInfo doesn't have language:SimplifiedChinese",
                                          "LanguageInfo doesn't have language:Russian"));
}

TEST(LanguageChangedEventTest, ListenersAreCalledInOrderAndRemovedByOwner) {
    LanguageChangedEvent event;
    std::vector<std::string> calls;
    // The owners are told apart by address alone, so the values of these ints play no part.
    int a = 0;
    int b = 0;
    // One owner may hold several listeners; they are separate entries and keep their place in the
    // order of adding.
    event.Add(&a, [&] { calls.push_back("a1"); });
    event.Add(&b, [&] { calls.push_back("b"); });
    event.Add(&a, [&] { calls.push_back("a2"); });
    event.Add(&b, {});  // an empty listener is not kept
    EXPECT_EQ(event.Count(), 3u);
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("a1", "b", "a2"));

    EXPECT_TRUE(event.Remove(&a));  // the one added last
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("a1", "b"));
    EXPECT_TRUE(event.Remove(&a));
    // Both entries of this owner are gone by now, so a further Remove reports false and leaves the
    // other owner's listener alone.
    EXPECT_FALSE(event.Remove(&a));
    EXPECT_FALSE(event.Contains(&a));
    EXPECT_TRUE(event.Contains(&b));
}

TEST(LanguageChangedEventTest, ChangesDuringARaiseAreSafe) {
    LanguageChangedEvent event;
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    int third = 0;
    // The first listener takes the second away and adds a new one.
    event.Add(&first, [&] {
        calls.push_back("first");
        // Takes effect within the running raise: the second listener was registered when the raise
        // began, yet it is skipped.
        event.Remove(&second);
        // A listener added during a raise waits for the next one. As this runs on each raise, the
        // second raise adds another "third", which is again not called in that round.
        event.Add(&third, [&] { calls.push_back("third"); });
    });
    event.Add(&second, [&] { calls.push_back("second"); });
    // A listener that removes itself while it runs.
    int self = 0;
    event.Add(&self, [&] {
        calls.push_back("self");
        // Removes the entry whose callable is running at this moment; it still finishes, and the
        // next raise passes it by.
        event.Remove(&self);
    });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "self"));
    calls.clear();
    event.Raise();
    // "third" appears once, from the entry added in the first raise; "second" and "self" have left
    // the event.
    EXPECT_THAT(calls, ElementsAre("first", "third"));
}

}  // namespace
