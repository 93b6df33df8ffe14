/*
 * Checks the envelope HttpUtils puts around request text, and the key reading beneath it. Encrypt
 * makes a Base64 string of nonce, cipher text and tag, and Decrypt reverses it; the tests open
 * envelopes with the engine's own AES-GCM functions too, so the layout is fixed and not just the
 * round trip. Neither call throws on bad input here: failure shows as an empty text, whereas
 * HexStrTobyte does throw. The key is shared by all calls, so a test that changes it affects
 * whatever runs after it until it is set again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Error.h"
#include "engine/crypto/crypto.h"
#include "game/net/HttpUtils.h"

namespace {

using ::testing::ElementsAreArray;

// A fixed test key; the game's key only ever comes from the settings.
constexpr const char* TestKey = "00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978";

// Some tests below replace the key, so it is set before and after each one.
class HttpUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { HttpUtils::SetKey(TestKey); }
    void TearDown() override { HttpUtils::SetKey(TestKey); }
};

TEST_F(HttpUtilsTest, EnvelopeIsNonceCipherTextAndTagInBase64OfTheRightLength) {
    const std::string texts[] = {
        "",
        "x",
        R"({"a":"bc"})",  // 10 bytes: 38-byte envelope, 52 characters
        R"({"Token":"0123456789abcdef","Ts":1700000000123})",
        "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 text",  // bytes, not characters, count
        std::string(1000, 'q'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string envelope = HttpUtils::Encrypt(text);
        const std::size_t n = text.size();
        // A 12-byte nonce and a 16-byte tag add 28 bytes, and Base64 turns each started group of 3
        // bytes into 4 characters. For n = 10 that is 38 bytes, 40 / 3 = 13 groups and 52
        // characters; an empty text still gives 40.
        EXPECT_EQ(envelope.size(), 4 * ((28 + n + 2) / 3));
        EXPECT_EQ(envelope.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        auto bytes = ph::Base64Decode(envelope);
        ASSERT_TRUE(bytes.Ok());
        EXPECT_EQ(bytes->size(), 28 + n);
        // Any standard AES-256-GCM opens it: nonce first, tag last, no associated data.
        auto plain = ph::AesGcmOpenEnvelope(HttpUtils::KeyBytes(), *bytes);
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        EXPECT_EQ(ph::AsText(*plain), text);
        EXPECT_EQ(HttpUtils::Decrypt(envelope), text);
    }
    EXPECT_EQ(HttpUtils::Encrypt(R"({"a":"bc"})").size(), 52u);
}

TEST_F(HttpUtilsTest, EveryEnvelopeHasAFreshNonceAndOpensToTheSameText) {
    const std::string json = R"({"Token":"t","Ts":1})";
    std::set<std::string> envelopes, nonces;
    for (int i = 0; i < 200; ++i) {
        const std::string envelope = HttpUtils::Encrypt(json);
        envelopes.insert(envelope);
        auto bytes = ph::Base64Decode(envelope);
        ASSERT_TRUE(bytes.Ok());
        // The first 12 bytes are the nonce. It must be new for each message, since AES-GCM loses
        // its protection when a nonce repeats under the same key.
        nonces.insert(std::string(bytes->begin(), bytes->begin() + 12));
        EXPECT_EQ(HttpUtils::Decrypt(envelope), json);
    }
    EXPECT_EQ(envelopes.size(), 200u);
    EXPECT_EQ(nonces.size(), 200u);
    EXPECT_EQ(HttpUtils::NewIv().size(), 12u);
    EXPECT_NE(HttpUtils::NewIv(), HttpUtils::NewIv());
}

TEST_F(HttpUtilsTest, HexStrTobyteIgnoresBlanksAndReadsALoneLastDigit) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes;
    };
    // Blanks are dropped before digits are paired, so "a b c" reads like "abc". A digit left over
    // at the end becomes the low half of its own byte: "abc" gives ab and 0c, not c0.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"0a1B", {0x0a, 0x1b}},
        {" 0 a  1b ", {0x0a, 0x1b}},
        {"ff00", {0xff, 0x00}},
        {"abc", {0xab, 0x0c}},
        {"a b c", {0xab, 0x0c}},
        {"7", {0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(HttpUtils::HexStrTobyte(c.text), ElementsAreArray(c.bytes));
    }
    // Only hex digits and blanks are accepted; neither a 0x prefix nor a dash as separator gets
    // through.
    for (const char* bad : {"zz", "0x12", "12-4", "g"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HttpUtils::HexStrTobyte(bad), ph::Error);
    }
}

TEST_F(HttpUtilsTest, AKeyWrittenWithBlanksIsTheSameKey) {
    const std::string envelope = HttpUtils::Encrypt("same key");
    std::string spaced;
    for (char c : std::string(TestKey)) {
        spaced += c;
        spaced += ' ';
    }
    HttpUtils::SetKey("  " + spaced);
    EXPECT_EQ(HttpUtils::KeyBytes().size(), 32u);
    EXPECT_EQ(HttpUtils::Decrypt(envelope), "same key");
}

// One altered byte anywhere (nonce, cipher text or tag) gives "", never
// altered text; so do a wrong key, broken Base64 and short input.
TEST_F(HttpUtilsTest, DecryptGivesEmptyForAnyDamageAndNullForNothing) {
    // Nothing to decrypt gives no value at all, so a caller can tell it from the empty text that
    // reports damage.
    EXPECT_EQ(HttpUtils::Decrypt(""), std::nullopt);

    const std::string text = R"({"GCount":3,"Account":"me@example.com"})";
    const std::string envelope = HttpUtils::Encrypt(text);
    auto bytes = ph::Base64Decode(envelope).Value();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        ph::Bytes tampered = bytes;
        tampered[i] ^= 0x01;
        EXPECT_EQ(HttpUtils::Decrypt(ph::Base64Encode(tampered)), "");
    }
    // 27 bytes is one short of nonce plus tag, the smallest possible envelope. The 28 zero bytes
    // in the list below have that minimum length, so they have to be refused by the tag check.
    const ph::Bytes shortEnvelope(bytes.begin(), bytes.begin() + 27);
    const std::string damaged[] = {
        "not base64!",
        envelope.substr(0, envelope.size() - 1),
        ph::Base64Encode(shortEnvelope),
        ph::Base64Encode(ph::Bytes(28, 0)),
    };
    for (const std::string& d : damaged) {
        SCOPED_TRACE(d);
        EXPECT_EQ(HttpUtils::Decrypt(d), "");
    }
    // A well-formed key that differs from the test key in its first byte alone.
    HttpUtils::SetKey("ff112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");
    EXPECT_EQ(HttpUtils::Decrypt(envelope), "");
}

TEST_F(HttpUtilsTest, AMissingOrMalformedKeyMakesEncryptFailWithEmptyText) {
    // No key, one of only 2 bytes, and one of full length with two characters that are not hex
    // digits. SetKey must accept even the last without throwing, leaving Encrypt to report the
    // failure.
    for (const char* key :
         {"", "0011", "zz112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978"}) {
        SCOPED_TRACE(key);
        HttpUtils::SetKey(key);
        EXPECT_EQ(HttpUtils::Encrypt("{}"), "");
    }
}

}  // namespace
