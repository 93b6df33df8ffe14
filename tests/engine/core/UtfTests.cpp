/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, with malformed input
 * replaced rather than rejected. The cases pair exact inputs with exact outputs, and a final round
 * trip covers the limits of the encoded lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Every malformed form turns into U+FFFD with one byte consumed, so the
// text after it survives.
TEST(Utf, Utf8ToUtf16DecodesAndReplacesMalformedBytes) {
    // Accepted as they stand, C0 AF would decode to "/", ED A0 80 to the surrogate U+D800 and F4
    // 90 80 80 to U+110000.
    const Utf8Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
         u"\u00E9\u4E2D\U0001F600"},
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at the end", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAFz", u"\uFFFD\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bad lead byte", "\xFFok", u"\uFFFDok"},
    };
    for (const auto& c : cases) EXPECT_EQ(ph::Utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf, Utf16ToUtf8PairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(ph::Utf16ToUtf8(u"\u00E9\u4E2D\U0001F600"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    // The expected text is split because a hex escape would swallow the "b" after \xBD as another
    // digit.
    EXPECT_EQ(ph::Utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // Round trip of every plane's edges.
    const std::string edges = "\x7F\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    // The ends are U+007F, U+07FF, U+FFFF, U+10000 and U+10FFFF.
    EXPECT_EQ(ph::Utf16ToUtf8(ph::Utf8ToUtf16(edges)), edges);
}

}  // namespace
