// Display texts, day and month counters and text width of Extensions, and
// the date-time reader behind ToJapanTime.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "game/util/DateTime.h"
#include "game/util/Extensions.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Checks display texts for money, times, prices and dates, the month and day counters, the
// date-time reader, and measuring and cutting text by width. Nearly all of it is tables of input
// and expected output, run in a loop that names the failing case. Odd input has a defined result
// as well: numbers out of range are clamped, and an unreadable date gives an empty optional from
// the reader, or empty text and a logged error from ToJapanTime.
TEST(ExtensionsText, CashString) {
    struct Case {
        int cash;
        bool unit;
        const char* expected;
    };
    // Amounts are in hundredths, and the part after the point always has two digits, so 5 gives
    // 0.05. The largest int keeps all its digits, which a detour through float would lose.
    const Case cases[] = {
        {150, true, "$1.50"}, {150, false, "1.50"},
        {5, true, "$0.05"},   {123456, true, "$1234.56"},
        {0, true, "$0.00"},   {100, false, "1.00"},
        {99, false, "0.99"},  {2147483647, false, "21474836.47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(Extensions::ToCashString(c.cash, c.unit), c.expected);
    }
}

TEST(ExtensionsText, TimeStrings) {
    struct Case {
        float seconds;
        const char* shortTime;
        const char* longTime;
    };
    // Fractions of a second are cut, not rounded. 3725 s is 1 h 2 min 5 s: the short form shows
    // 02:05, the long one 1:02:05. Hours do not wrap at a day, so 90061 s gives 25:01:01.
    const Case cases[] = {
        {0.0f, "00:00", "0:00:00"},      {0.4f, "00:00", "0:00:00"},
        {59.9f, "00:59", "0:00:59"},     {60.0f, "01:00", "0:01:00"},
        {3599.0f, "59:59", "0:59:59"},   {3600.0f, "00:00", "1:00:00"},  // hours dropped
        {3725.0f, "02:05", "1:02:05"},   {36000.5f, "00:00", "10:00:00"},
        {90061.0f, "01:01", "25:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Extensions::ToShortTimeString(c.seconds), c.shortTime);
        EXPECT_EQ(Extensions::SecondsToShortTimeString(static_cast<int>(c.seconds)), c.shortTime);
        EXPECT_EQ(Extensions::ToTimeString(c.seconds), c.longTime);
    }
}

TEST(ExtensionsText, TimeOfFloatsOutsideTheIntRangeStaysDefined) {
    // Converting these to int directly is undefined; they are held at the ends.
    EXPECT_EQ(Extensions::ToTimeString(1e20f), "596523:14:07");
    EXPECT_EQ(Extensions::ToShortTimeString(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

TEST(ExtensionsText, TimeWithSeparator) {
    struct Case {
        int value;
        bool milliseconds;
        const char* separator;
        const char* expected;
    };
    // The separator goes on both sides of each colon. Milliseconds are first cut to whole seconds,
    // so 3725999 reads like 3725 and 999 like 0.
    const Case cases[] = {
        {3725, false, " ", "1 : 02 : 05"},
        {3725, false, "", "1:02:05"},
        {0, false, "-", "0-:-00-:-00"},
        {3725999, true, " ", "1 : 02 : 05"},
        {999, true, "", "0:00:00"},
        {7322000, true, "", "2:02:02"},
        {3725, false, "{0}", "1{0}:{0}02{0}:{0}05"},  // the separator is not a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = c.milliseconds
                                     ? Extensions::MillisecondToTimeString(c.value, c.separator)
                                     : Extensions::SecondsToTimeString(c.value, c.separator);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(ExtensionsText, PriceAndCoinStrings) {
    struct Case {
        std::int64_t num;
        const char* price;
    };
    // A unit starts only above its threshold: 1000 stays plain and 1001 becomes 1.0k, just as
    // 1000000 is still 1000.0k. Negative numbers are printed as they are.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1000"},
        {1001, "1.0k"},
        {1099, "1.0k"},
        {1999, "1.9k"},  // truncated, not rounded
        {999999, "999.9k"},
        {1000000, "1000.0k"},
        {1000001, "1.0m"},
        {1250000, "1.2m"},
        {1000000000, "1000.0m"},
        {1000000001, "1.0g"},
        {9876543210, "9.8g"},
        {1234567890123, "1234.5g"},
        {-5000, "-5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(Extensions::ToPriceString(c.num), c.price);
    }
    EXPECT_EQ(Extensions::ToCoinPrice(250), "c   250");
    EXPECT_EQ(Extensions::ToCoinPrice(0), "c   0");
}

TEST(ExtensionsText, JapanTime) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The time of day is dropped, and month and day lose their leading zeros.
    const Case cases[] = {
        {"2024-03-03 14:05:09", "2024年3月3日"}, {"2024/12/31 23:59:59", "2024年12月31日"},
        {"2024-03-03", "2024年3月3日"},          {"2024-03-03T14:05:09", "2024年3月3日"},
        {"2024-3-3 4:05", "2024年3月3日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensions::ToJapanTime(c.text), c.expected);
    }
    LogCapture log;
    EXPECT_EQ(Extensions::ToJapanTime("yesterday"), "");
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{"ToJapanTime: \"yesterday\" is not a date"}));
}

TEST(DateTimeParse, ReadsTheAcceptedFormsOnly) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // The digits after the point are a decimal fraction of a second, so .5 is 500 ms and .042 is
    // 42 ms. A trailing Z is accepted without shifting the hour. Missing seconds or a missing time
    // read as 0, but an hour without minutes is refused, as is a two-digit year.
    const Case cases[] = {
        {"2024-03-03 14:05:09", DateTime{2024, 3, 3, 14, 5, 9, 0}},
        {"2024/03/03 14:05:09", DateTime{2024, 3, 3, 14, 5, 9, 0}},
        {"2024-03-03T14:05:09", DateTime{2024, 3, 3, 14, 5, 9, 0}},
        {"2024-03-03T14:05:09Z", DateTime{2024, 3, 3, 14, 5, 9, 0}},
        {"2024-03-03 14:05:09.042", DateTime{2024, 3, 3, 14, 5, 9, 42}},
        {"2024-03-03 14:05:09.5", DateTime{2024, 3, 3, 14, 5, 9, 500}},
        {"2024-03-03 14:05", DateTime{2024, 3, 3, 14, 5, 0, 0}},
        {"2024-03-03", DateTime{2024, 3, 3, 0, 0, 0, 0}},
        {"  2024-3-3  ", DateTime{2024, 3, 3, 0, 0, 0, 0}},
        {"2024-02-29", DateTime{2024, 2, 29, 0, 0, 0, 0}},
        {"2023-02-29", std::nullopt},  // no such day
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-03-03 24:00:00", std::nullopt},
        {"2024-03-03 12:60", std::nullopt},
        {"2024-03/03", std::nullopt},  // mixed separators
        {"24-03-03", std::nullopt},
        {"2024-03-03 14", std::nullopt},
        {"2024-03-03 14:05:09 extra", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::Parse(c.text), c.expected);
    }
}

TEST(ExtensionsText, MonthAndDaySince1970) {
    struct Case {
        DateTime moment;
        int months;
        int days;
    };
    // Months count from 1 for January 1970: March 2024 is 54 * 12 + 3 = 651, and December 1969 is
    // 0. Days are whole days elapsed, so the first day is 0 and the time of day adds nothing.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 1, 0},       {{1970, 1, 1, 23, 59, 59, 999}, 1, 0},
        {{1970, 1, 2, 0, 0, 0, 0}, 1, 1},       {{1970, 12, 31, 12, 0, 0, 0}, 12, 364},
        {{2024, 1, 1, 0, 0, 0, 0}, 649, 19723}, {{2024, 3, 3, 14, 5, 9, 42}, 651, 19785},
        {{1969, 12, 31, 12, 0, 0, 0}, 0, 0},  // half a day before: truncated toward zero
        {{1969, 12, 30, 0, 0, 0, 0}, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.year * 10000 + c.moment.month * 100 + c.moment.day);
        EXPECT_EQ(Extensions::MonthSince1970(c.moment), c.months);
        EXPECT_EQ(Extensions::DaySince1970(c.moment), c.days);
    }
}

TEST(ExtensionsText, LengthASCIIEncoding) {
    struct Case {
        const char* text;
        int width;
    };
    // A character outside ASCII counts 3, however many bytes it takes, and so does a literal "?":
    // "a?b" is 1 + 3 + 1 = 5.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"a?b", 5},                       // "?" counts as a replaced character
        {"\xC3\xA9", 3},                  // é
        {"\xE4\xB8\xAD\xE6\x96\x87", 6},  // 中文
        {"\xF0\x9F\x98\x80", 3},          // one emoji above U+FFFF counts once
        {"a\xF0\x9F\x98\x80z", 5},
        {"\xFF", 3},      // a stray byte is one character outside ASCII
        {"\xE4\xB8", 6},  // a cut sequence: each byte alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensions::LengthASCIIEncoding(c.text), c.width);
    }
}

TEST(ExtensionsText, SubASCIIEncodingString) {
    struct Case {
        const char* text;
        int len;
        const char* expected;
    };
    const char* const threeE = "\xC3\xA9\xC3\xA9\xC3\xA9";                // ééé
    const char* const threeHan = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // 中文字
    // The widths differ from LengthASCIIEncoding: é takes 1 here and a Han character 2. With a
    // limit of 5 two Han characters use 4 and a third would need 6, so two remain. A text whose
    // bytes fit the limit comes back whole. One literal is split before "b" because b is a hex
    // digit and would be read into the \xAD escape.
    const Case cases[] = {
        {"", 3, ""},
        {"abcdef", 6, "abcdef"},
        {"abcdef", 4, "abcd"},
        {"abcdef", 0, ""},
        {threeE, 4, threeE},  // 6 bytes, but each é is 1 wide
        {threeE, 2, "\xC3\xA9\xC3\xA9"},
        {threeHan, 5, "\xE4\xB8\xAD\xE6\x96\x87"},  // the first two
        {threeHan, 9, threeHan},                    // bytes fit
        {threeHan, 1, ""},
        {"a\xE4\xB8\xAD"
         "b",
         3, "a\xE4\xB8\xAD"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, "\xF0\x9F\x98\x80"},  // never half a code point
        {"abc", -1, ""},
    };
    for (const Case& c : cases) {
        // Names the limit as well, since the same text appears with several.
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.len));
        EXPECT_EQ(Extensions::SubASCIIEncodingString(c.text, c.len), c.expected);
    }
}

}  // namespace
