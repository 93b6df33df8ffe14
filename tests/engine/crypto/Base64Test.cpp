/*
 * Checks that Base64 encoding follows the standard alphabet with padding and that decoding accepts
 * only what the encoder would write. Valid text is encoded and decoded back, while each rejected
 * text is paired with the part of the error that names its cause. Being strict means each byte
 * string has exactly one accepted text form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/crypto/crypto.h"

namespace ph {
namespace {

using ::testing::HasSubstr;

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    struct Case {
        std::string_view plain;
        std::string_view encoded;
    };
    // Lengths 0 to 6 meet each kind of ending: "f" leaves one byte over and gets "==", "fo" leaves
    // two and gets "=", "foo" needs none.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain));
        EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.encoded);
        const auto decoded = Base64Decode(c.encoded);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(AsText(*decoded), c.plain);
    }
}

TEST(Base64, UsesTheStandardAlphabetForEverySymbol) {
    // 0xFB 0xEF 0xBE packs six-bit groups 62 and 63, the two symbols where
    // alphabets differ.
    const Bytes highSymbols = {0xFB, 0xEF, 0xBE};
    // The 24 bits are 111110 four times over, which is 62 each. The URL-safe alphabet would write
    // "-" here.
    EXPECT_EQ(Base64Encode(highSymbols), "++++");
    const Bytes slashes = {0xFF, 0xFF, 0xFF};
    // All bits set gives 63 four times, "_" in the URL-safe alphabet.
    EXPECT_EQ(Base64Encode(slashes), "////");
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    // Only the run with size 256 contains every byte value, as the shorter ones cut off the
    // highest.
    Bytes all;
    for (int value = 0; value < 256; ++value) all.push_back(static_cast<std::uint8_t>(value));
    // Lengths around a multiple of three cover no padding, one "=" and "==".
    for (std::size_t size = 250; size <= 256; ++size) {
        const ByteView input(all.data(), size);
        const std::string text = Base64Encode(input);
        EXPECT_EQ(text.size() % 4, 0u);
        const auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(*decoded, Bytes(input.begin(), input.end())) << "size " << size;
    }
}

TEST(Base64, RejectsAnythingTheEncoderWouldNotWrite) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view why;
        std::string_view text;
        std::string_view errorMentions;
    };
    // The length is checked before the symbols, so "Zg ==" with five characters reports its length
    // and not the space. The line-break cases are sized to multiples of four to get past that
    // check. In "Zh==" the "h" is 33, binary 100001, and its low four bits belong to no byte, so
    // they must be zero as in "Zg==". The NUL case needs the sv suffix to keep its full length.
    const Case cases[] = {
        {"length not a multiple of 4", "Zg=", "multiple of 4"},
        {"padding left off", "Zg", "multiple of 4"},
        {"one symbol too many", "Zm9vY", "multiple of 4"},
        {"leading space", " Zm9", "position 0"},
        {"space inside", "Zg ==", "multiple of 4"},
        {"space inside a group", "Zm 9", "byte 0x20 at position 2"},
        {"trailing line breaks", "Zm9vYmFy\n\n\n\n", "byte 0x0a at position 8"},
        {"CR LF between groups", "Zm9v\r\nYg", "byte 0x0d at position 4"},
        {"tab", "Zm9\t", "0x09"},
        {"NUL byte", "Zm\0v"sv, "byte 0x00 at position 2"},
        {"URL-safe minus", "Zm-v", "'-'"},
        {"URL-safe underscore", "Zm_v", "'_'"},
        {"non-ASCII byte", "Zm9\xC3", "0xc3"},
        {"three padding characters", "Z===", "position 1"},
        {"only padding", "====", "position 0"},
        {"padding in the middle of the last group", "Zg=a", "'='"},
        {"padding split by a symbol", "Z=g=", "'='"},
        {"padded group followed by more", "Zg==Zm9v", "'='"},
        {"too much padding after a full group", "Zm9v====", "'='"},
        {"stray bits before ==", "Zh==", "unused bits"},
        {"stray bits before =", "Zm9=", "unused bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why));
        const auto decoded = Base64Decode(c.text);
        ASSERT_FALSE(decoded.Ok());
        EXPECT_THAT(decoded.Error(), HasSubstr(std::string(c.errorMentions)));
    }
}

}  // namespace
}  // namespace ph
