// The scalar handles: what each writes to the store, how it reads what it
// finds there, and how the overlay's text edits land.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Error.h"
#include "game/data/BoolData.h"
#include "game/data/DateTimeData.h"
#include "game/data/FloatData.h"
#include "game/data/IntData.h"
#include "game/data/LongData.h"
#include "game/data/StringData.h"
#include "tests/game/data/DataFixture.h"

namespace {

using ::testing::HasSubstr;

// The message of the ph::Error `action` raises, or "" when it raises none.
std::string ErrorOf(const std::function<void()>& action) {
    // Only ph::Error is turned into text; an exception of another type passes through and fails
    // the test. Callers look for a non-empty substring, so the "" returned when nothing is raised
    // fails their check too.
    try {
        action();
    } catch (const ph::Error& error) {
        return error.what();
    }
    return "";
}

using Factory = std::function<std::unique_ptr<PersistedData>(std::string)>;
// The factories hide the concrete handle behind PersistedData, so one table can mix handle types
// and run the same steps on them. Each call builds a new handle on the given key.
const Factory MakeBool = [](std::string k) { return std::make_unique<BoolData>(k, false); };
const Factory MakeInt = [](std::string k) { return std::make_unique<IntData>(k, 0); };
const Factory MakeLong = [](std::string k) { return std::make_unique<LongData>(k, 0); };
const Factory MakeFloat = [](std::string k) { return std::make_unique<FloatData>(k, 0.0f); };
const Factory MakeString = [](std::string k) { return std::make_unique<StringData>(k, ""); };
const Factory MakeDateTime = [](std::string k) {
    return std::make_unique<DateTimeData>(k, DateTime{});
};

// Adds a store-form check to DataTest that works for any scalar handle type.
class ScalarDataTest : public DataTest {
protected:
    // Sets `value` through a fresh handle, then checks the stored form, the
    // value read back and the text form.
    template <typename Handle, typename V>
    void ExpectStoredForm(const V& value, const ph::StoreValue& stored, std::string_view text) {
        // A new key for each call, k0, k1 and so on, keeps one check from reading what an earlier
        // one stored.
        const std::string key = std::string("k").append(std::to_string(next_++));
        Handle handle(key, V{});
        handle.SetValue(value);
        // Looks past the handle at the raw value. For a value equal to the default, such as false,
        // this is the check that proves a write took place, since reading back would give false
        // either way.
        EXPECT_EQ(Stored(key), stored);
        EXPECT_EQ(handle.Value(), value);
        EXPECT_EQ(handle.ToString(), text);
    }

private:
    // GoogleTest builds a new fixture object for each test, so numbering starts at 0 again along
    // with the empty store.
    int next_ = 0;
};

TEST_F(ScalarDataTest, EachHandleStoresItsValueInItsOwnForm) {
    ExpectStoredForm<BoolData>(true, Int(1), "True");
    ExpectStoredForm<BoolData>(false, Int(0), "False");
    ExpectStoredForm<IntData>(std::int32_t{-12}, Int(-12), "-12");
    ExpectStoredForm<IntData>(std::numeric_limits<std::int32_t>::min(),
                              Int(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    // 64-bit values do not fit the store's integer slot; they go as text.
    ExpectStoredForm<LongData>(std::int64_t{100}, Text("100"), "100");
    // The lowest 64-bit value has no positive counterpart, so a parser that reads the digits first
    // and negates afterwards would overflow here.
    ExpectStoredForm<LongData>(std::numeric_limits<std::int64_t>::min(),
                               Text("-9223372036854775808"), "-9223372036854775808");
    // The text is short rather than padded: 0.035f gives "0.035" and -25.0f gives "-25" with no
    // decimal part.
    ExpectStoredForm<FloatData>(5.5f, Float(5.5f), "5.5");
    ExpectStoredForm<FloatData>(0.035f, Float(0.035f), "0.035");
    ExpectStoredForm<FloatData>(-25.0f, Float(-25.0f), "-25");
    // Quotes, a semicolon and non-ASCII characters must go in and come out unchanged, with no
    // escaping visible in the stored text.
    ExpectStoredForm<StringData>(std::string("价格 \"x\"; DROP"), Text("价格 \"x\"; DROP"),
                                 "价格 \"x\"; DROP");
    // Fields are padded to a fixed width: month 5 becomes 05, and 250 milliseconds become .250.
    ExpectStoredForm<DateTimeData>(DateTime{2024, 5, 1, 8, 30, 0, 250},
                                   Text("2024-05-01 08:30:00.250"), "2024-05-01 08:30:00.250");
    ExpectStoredForm<DateTimeData>(DateTime{9999, 12, 31, 23, 59, 59, 999},
                                   Text("9999-12-31 23:59:59.999"), "9999-12-31 23:59:59.999");
}

TEST_F(ScalarDataTest, BoolDataReadsAnyPositiveIntegerAsTrue) {
    struct Case {
        std::optional<ph::StoreValue> stored;
        bool fallback;
        bool reads;
    };
    // In the integer rows the fallback is the opposite of the expected result, so a handle that
    // ignored the stored number and returned its default would fail. An empty optional stands for
    // an absent key.
    const Case cases[] = {
        {Int(1), false, true},
        {Int(2), false, true},
        {Int(std::numeric_limits<std::int32_t>::max()), false, true},
        {Int(0), true, false},
        {Int(-1), true, false},
        {Int(std::numeric_limits<std::int32_t>::min()), true, false},
        {std::nullopt, true, true},
        {std::nullopt, false, false},
        // A value of another type is no value for this handle.
        {Text("1"), false, false},
        {Float(3.0f), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored) + " default " + std::to_string(c.fallback));
        // All rows share one key, so the value from the previous row is removed first. Deleting
        // must also succeed when the key is absent, as it is in the first round.
        ASSERT_TRUE(Store().DeleteKey("flag").Ok());
        if (c.stored) Put("flag", *c.stored);
        BoolData flag("flag", c.fallback);
        EXPECT_EQ(flag.Value(), c.reads);
    }
}

TEST_F(ScalarDataTest, ReadingAnAbsentKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_EQ(IntData("a", 5).Value(), 5);
    EXPECT_EQ(LongData("b", 25).Value(), 25);
    EXPECT_EQ(LongData("c", -7).ToString(), "-7");
    EXPECT_EQ(FloatData("d", -25.0f).Value(), -25.0f);
    EXPECT_EQ(StringData("e", "none").Value(), "none");
    EXPECT_TRUE(BoolData("f", true).Value());
    // Checked after all the reads, so a default written by any of them would show up.
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(ScalarDataTest, DateTimeDataReadsAnAbsentKeyAsTheEarliestDateTimeWhateverItsDefault) {
    const DateTime defaults[] = {DateTime{}, DateTime{2024, 5, 1, 8, 30, 0, 0},
                                 DateTime{9999, 12, 31, 23, 59, 59, 999}};
    for (const DateTime& fallback : defaults) {
        SCOPED_TRACE(testing::PrintToString(fallback));
        DateTimeData when("when", fallback);
        // The default passed to the constructor plays no part: with 2024-05-01 08:30 as fallback,
        // an absent key still reads as the first of January of year 1. The extra parentheses keep
        // the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ(when.Value(), (DateTime{1, 1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(when.ToString(), "0001-01-01 00:00:00.000");
        EXPECT_FALSE(Store().HasKey("when"));
    }
}

TEST_F(ScalarDataTest, ResetValueStoresWhatTheTextStandsFor) {
    // The handle field is just a label for the trace; make decides which type is tested.
    struct Case {
        const char* handle;
        Factory make;
        std::string text;
        ph::StoreValue stored;
    };
    // Numbers are parsed and written out again, so spellings collapse: for the long handle "0009"
    // is stored as "9" and "-0" as "0". Strings keep their spaces. A date without a time gets
    // midnight, a fraction of .25 means 250 milliseconds, and a trailing Z does not shift the
    // time.
    const Case cases[] = {
        // Only "0" turns a switch off; the overlay shows "False", which turns it on.
        {"bool", MakeBool, "0", Int(0)},
        {"bool", MakeBool, "False", Int(1)},
        {"bool", MakeBool, "false", Int(1)},
        {"bool", MakeBool, "", Int(1)},
        {"bool", MakeBool, " 0", Int(1)},
        {"int", MakeInt, "42", Int(42)},
        {"int", MakeInt, " -7 ", Int(-7)},
        {"int", MakeInt, "+5", Int(5)},
        {"int", MakeInt, "2147483647", Int(2147483647)},
        {"long", MakeLong, "+7", Text("7")},
        {"long", MakeLong, "-0", Text("0")},
        {"long", MakeLong, "0009", Text("9")},
        {"long", MakeLong, "9223372036854775807", Text("9223372036854775807")},
        {"float", MakeFloat, "5.5", Float(5.5f)},
        {"float", MakeFloat, "-25", Float(-25.0f)},
        {"float", MakeFloat, "1E+20", Float(1e20f)},
        {"float", MakeFloat, " .5\n", Float(0.5f)},
        {"string", MakeString, "", Text("")},
        {"string", MakeString, " as typed ", Text(" as typed ")},
        {"datetime", MakeDateTime, "2024-05-01", Text("2024-05-01 00:00:00.000")},
        {"datetime", MakeDateTime, "2024/5/1 8:30", Text("2024-05-01 08:30:00.000")},
        {"datetime", MakeDateTime, "2024-05-01 08:30:00.25", Text("2024-05-01 08:30:00.250")},
        {"datetime", MakeDateTime, "0001-01-01 00:00:00", Text("0001-01-01 00:00:00.000")},
        {"datetime", MakeDateTime, "2024-02-29T23:59:59Z", Text("2024-02-29 23:59:59.000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + " \"" + c.text + "\"");
        auto handle = c.make("edited");
        handle->ResetValue(c.text);
        // All rows write to the same key, so each edit must also replace a value of another type
        // left by the row before. The comparison covers both type and content.
        EXPECT_EQ(Stored("edited"), c.stored);
    }
}

TEST_F(ScalarDataTest, ResetValueWithTextThatDoesNotParseRaisesAndKeepsTheStoredValue) {
    struct Case {
        const char* handle;
        Factory make;
        std::string before;  // a valid text, stored first
        std::string text;
    };
    // Several rows sit just past a limit: 2147483648 and 9223372036854775808 are one above the
    // largest 32-bit and 64-bit values, and 1e50 exceeds the largest float, about 3.4e38. Others
    // have a valid start, such as "12abc", and must not be accepted as 12. 2023 is not a leap
    // year, so its 29 February is refused.
    const Case cases[] = {
        {"int", MakeInt, "3", "abc"},
        {"int", MakeInt, "3", ""},
        {"int", MakeInt, "3", "12abc"},
        {"int", MakeInt, "3", "1.5"},
        {"int", MakeInt, "3", "2147483648"},
        {"int", MakeInt, "3", "--1"},
        {"int", MakeInt, "3", "+"},
        {"long", MakeLong, "3", "9223372036854775808"},
        {"long", MakeLong, "3", "1e3"},
        {"long", MakeLong, "3", "0x10"},
        {"float", MakeFloat, "3", "abc"},
        {"float", MakeFloat, "3", ""},
        {"float", MakeFloat, "3", "5,5"},
        {"float", MakeFloat, "3", "1e50"},
        {"datetime", MakeDateTime, "2024-05-01", "yesterday"},
        {"datetime", MakeDateTime, "2024-05-01", "2023-02-29"},
        {"datetime", MakeDateTime, "2024-05-01", "2024-13-01"},
        {"datetime", MakeDateTime, "2024-05-01", "2024-05-01 24:00"},
        {"datetime", MakeDateTime, "2024-05-01", "0000-01-01"},
        {"datetime", MakeDateTime, "2024-05-01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + " \"" + c.text + "\"");
        auto handle = c.make("edited");
        handle->ResetValue(c.before);
        // Taken from the store after the valid edit, because the form depends on the handle: "3"
        // is an integer, a float or a text.
        const auto before = Stored("edited");
        // The message must name the key in single quotes.
        EXPECT_THAT(ErrorOf([&] { handle->ResetValue(c.text); }), HasSubstr("'edited'"));
        // Parsing has to finish before anything is written; a handle that cleared or half-wrote
        // the value before raising would fail here.
        EXPECT_EQ(Stored("edited"), before);
    }
}

TEST_F(ScalarDataTest, StoredTextThatIsNoValueRaisesOnReadAndStaysAsItWas) {
    struct Case {
        const char* handle;
        Factory make;
        std::string stored;
    };
    // These two handles keep their values as text, so the store can hold a string they cannot
    // parse. An empty string is such a case and raises, unlike an absent key, which gives a value.
    // The row of twenty nines is too large for 64 bits.
    const Case cases[] = {
        {"long", MakeLong, "abc"},
        {"long", MakeLong, ""},
        {"long", MakeLong, "99999999999999999999"},
        {"datetime", MakeDateTime, "not a date"},
        {"datetime", MakeDateTime, ""},
        {"datetime", MakeDateTime, "2023-02-29 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + " \"" + c.stored + "\"");
        Put("saved", Text(c.stored));
        auto handle = c.make("saved");
        // ToString belongs to the base class, so it makes the handle read and parse the stored
        // text without the test knowing the value type.
        const std::string error = ErrorOf([&] { handle->ToString(); });
        EXPECT_THAT(error, HasSubstr("'saved'"));
        // The message quotes the offending text as well as the key, even when that text is empty.
        EXPECT_THAT(error, HasSubstr("\"" + c.stored + "\""));
        // The unreadable text must not be replaced by a default, so it is still there after the
        // error.
        EXPECT_EQ(Stored("saved"), Text(c.stored));
    }
}

TEST_F(ScalarDataTest, DateTimeDataRefusesToStoreADateThatDoesNotExist) {
    // Each row has a single field out of range while the rest is valid: a day missing from its
    // month, year 0 or 10000, hour 24, minute or second 60, and milliseconds of 1000 or -1.
    const DateTime impossible[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, 0, 0, 0, -1},
    };
    DateTimeData when("when", DateTime{});
    // A valid value goes in first, so an impossible date that reached the store would show as a
    // change.
    when.SetValue(DateTime{2024, 5, 1, 8, 30, 0, 0});
    for (const DateTime& value : impossible) {
        SCOPED_TRACE(testing::PrintToString(value));
        EXPECT_THAT(ErrorOf([&] { when.SetValue(value); }), HasSubstr("'when'"));
        EXPECT_EQ(Stored("when"), Text("2024-05-01 08:30:00.000"));
    }
}

// The overlay shows ToString and writes back through ResetValue: an edit
// that changes nothing must give back the very same float.
TEST_F(ScalarDataTest, FloatTextFormReadsBackAsTheSameFloat) {
    // Values where a text form easily loses something: the smallest subnormal, the largest finite
    // float, negative zero and both infinities. 16777217 is 2^24 + 1, which a float cannot hold,
    // so the literal itself is already 16777216.
    const float values[] = {0.1f,
                            5.8f,
                            0.035f,
                            -25.0f,
                            1e20f,
                            16777217.0f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Two handles on one key play the two halves of an overlay edit: one produces the text, the
    // other parses it and stores the result.
    FloatData shown("tunable", 0.0f);
    FloatData edited("tunable", 0.0f);
    for (const float value : values) {
        shown.SetValue(value);
        const std::string text = shown.ToString();
        SCOPED_TRACE(text);
        edited.ResetValue(text);
        // Compares bits because -0.0f == 0.0f is true, so an ordinary comparison would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(edited.Value()),
                  std::bit_cast<std::uint32_t>(value));
    }
    // NaN is handled apart from the table, since it has many bit patterns and never equals itself;
    // being NaN again is all that is asked.
    shown.SetValue(std::numeric_limits<float>::quiet_NaN());
    edited.ResetValue(shown.ToString());
    EXPECT_TRUE(std::isnan(edited.Value()));
}

TEST_F(ScalarDataTest, HandlesOnTheSameKeySeeEachOthersWrites) {
    IntData first("CoinCount", 0);
    IntData second("CoinCount", 0);
    first.SetValue(first.Value() + 100);
    // Second was built before the first write, yet it must read 100 here and store 180. A handle
    // that kept its value from construction would store 80.
    second.SetValue(second.Value() + 80);
    EXPECT_EQ(first.Value(), 180);
}

}  // namespace
