#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/localisation/UTF8String.h"

namespace {

TEST(UTF8StringTest, ValueOfEscapesFromU1000UpAndToStringReadsItBack) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const std::vector<Case> cases{
        {"", ""},
        {"A\u00E9\u4E2D", "A\u00E9\\u4E2D"},  // A and é stay, 中 is escaped
        {"\u0FFF\u1000", "\u0FFF\\u1000"},    // the boundary
        {"Level 3 \u30B9\u30BF\u30FC\u30C8", "Level 3 \\u30B9\\u30BF\\u30FC\\u30C8"},
        {"\uFFFF", "\\uFFFF"},
        // Beyond U+FFFF: the two UTF-16 halves, each escaped.
        {"\U0001F600!", "\\uD83D\\uDE00!"},
        // Already a backslash in the text: it stays and reads back as an escape.
        {"tab\tnew\nline", "tab\tnew\nline"},
    };
    for (const Case& c : cases) {
        const UTF8String value = UTF8String::ValueOf(c.text);
        EXPECT_EQ(value.Content(), c.escaped) << c.text;
        EXPECT_EQ(value.ToString(), c.text) << c.text;
    }
}

TEST(UTF8StringTest, ConstructionKeepsTheTextAndToStringReadsEveryEscape) {
    struct Case {
        std::string content;
        std::string read;
    };
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"\\u4E2D\\U4e2d", "\u4E2D\u4E2D"},  // either letter, either case of digits
        {"a\\\\b", "a\\b"},                  // a, one backslash, b
        {"\\\\u4E2D", "\\u4E2D"},            // a backslash read back starts no escape
        {"\\\"q\\/", "\"q/"},
        {"1\\n2\\r3\\t4", "1\n2\r3\t4"},
        {std::string("z\\0z"), std::string("z\0z", 3)},
        {"\\'\\x\\q", "'xq"},  // any other letter: the letter, no backslash
        {"\\u0041\\u00e9", "A\u00E9"},
        {"\\uD83D\\uDE00", "\U0001F600"},  // a surrogate pair joins
        {"\\uD83D!", "\uFFFD!"},           // a lone half cannot be UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(UTF8String(c.content).ToString(), c.read) << c.content;
}

TEST(UTF8StringTest, AMalformedEscapeCopiesTheRestUnchanged) {
    struct Case {
        std::string content;
        std::string read;
    };
    const std::vector<Case> cases{
        {"end\\", "end\\"},
        {"\\", "\\"},
        {"a\\nb\\u4E2", "a\nb\\u4E2"},
        {"x\\u", "x\\u"},
        {"x\\u12G4 \\n tail", "x\\u12G4 \\n tail"},
        {"\\u4E2D\\u-123\\u4E2D", "\u4E2D\\u-123\\u4E2D"},
        {"x\\u 123", "x\\u 123"},
    };
    for (const Case& c : cases) EXPECT_EQ(UTF8String(c.content).ToString(), c.read) << c.content;
}

TEST(UTF8StringTest, HexAndEscapeHelpers) {
    const UTF8String value;
    EXPECT_EQ(value.Content(), "");
    EXPECT_EQ(value.HexArrayToChar(u"xx4E2D", 2), std::optional<char16_t>(0x4E2D));
    EXPECT_EQ(value.HexArrayToChar(u"ffff", 0), std::optional<char16_t>(0xFFFF));
    EXPECT_EQ(value.HexArrayToChar(u"4E2", 0), std::nullopt);
    EXPECT_EQ(value.HexArrayToChar(u"4E2D", 1), std::nullopt);
    EXPECT_EQ(value.HexArrayToChar(u"4E2D", 9), std::nullopt);
    EXPECT_EQ(value.HexArrayToChar(u"4E2Z", 0), std::nullopt);

    EXPECT_EQ(UTF8String::HexStringToChar("41"), std::optional<char16_t>(0x41));
    EXPECT_EQ(UTF8String::HexStringToChar("0x4e2d"), std::optional<char16_t>(0x4E2D));
    EXPECT_EQ(UTF8String::HexStringToChar("12345"), std::optional<char16_t>(0x2345));
    EXPECT_EQ(UTF8String::HexStringToChar(""), std::nullopt);
    EXPECT_EQ(UTF8String::HexStringToChar("0x"), std::nullopt);
    EXPECT_EQ(UTF8String::HexStringToChar("g1"), std::nullopt);

    EXPECT_EQ(value.EscapeCharacter(u'n'), u'\n');
    EXPECT_EQ(value.EscapeCharacter(u'r'), u'\r');
    EXPECT_EQ(value.EscapeCharacter(u't'), u'\t');
    EXPECT_EQ(value.EscapeCharacter(u'0'), u'\0');
    EXPECT_EQ(value.EscapeCharacter(u'\''), u'\'');
    EXPECT_EQ(value.EscapeCharacter(u'"'), u'"');
}

TEST(UTF8StringTest, MalformedUtf8InTheTextCountsAsReplacementCharacters) {
    // A stray continuation byte and a truncated three-byte sequence.
    const std::string broken = std::string("a\x80") + "b\xE4\xB8";
    EXPECT_EQ(UTF8String::ValueOf(broken).Content(), "a\\uFFFDb\\uFFFD\\uFFFD");
    EXPECT_EQ(UTF8String(broken).ToString(), "a\uFFFDb\uFFFD\uFFFD");
    // An overlong form of "/" is not read as "/".
    EXPECT_EQ(UTF8String("\xC0\xAF").ToString(), "\uFFFD\uFFFD");
}

}  // namespace
