/*
 * Pins down AES-128 in ECB mode with block padding, first against published blocks and then by
 * length, round trip and failure. Every call returns a result that holds either bytes or an error
 * text, so the tests check Ok before reading the value. Malformed messages are built by
 * enciphering a chosen block and dropping the padding block that follows, which lets the padding
 * check be reached with a correct key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/crypto/crypto.h"
#include "tests/engine/crypto/Hex.h"

namespace ph {
namespace {

using test::FromHex;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Sixteen bytes, shared by the tests that don't vary the key.
const Bytes FipsKey = FromHex("000102030405060708090a0b0c0d0e0f");

// FIPS-197 appendix C.1 and appendix B give the first block; the second is
// the full padding block (sixteen 0x10 bytes) enciphered under the same key.
TEST(AesEcb, MatchesFips197AndAddsAFullPaddingBlock) {
    struct Case {
        std::string_view key;
        std::string_view plain;
        std::string_view cipher;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a954f64f2e4e86e9eee82d20216684899"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32a254be88e037ddd9d79fb6411c3f9df8"},
        {"000102030405060708090a0b0c0d0e0f", "", "954f64f2e4e86e9eee82d20216684899"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain));
        // A 16-byte input gives 32 bytes out, the data block and then the padding block. Empty
        // input gives the padding block alone, which equals the tail of the first case because ECB
        // has no chaining.
        const auto cipher = Aes128EcbEncrypt(FromHex(c.key), FromHex(c.plain));
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        EXPECT_EQ(*cipher, FromHex(c.cipher));
        // Deciphers the published text, not the result above, so a mistake made alike in both
        // directions can't cancel itself out.
        const auto plain = Aes128EcbDecrypt(FromHex(c.key), FromHex(c.cipher));
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        EXPECT_EQ(*plain, FromHex(c.plain));
    }
}

// The cipher size is (n / 16 + 1) * 16, so 15 bytes give 16 but 16 give 32. Base64 then writes
// four characters per three bytes, rounded up: 32 bytes become 44 characters with one "=", and 48
// become 64 with none.
TEST(AesEcb, CipherLengthIsInputRoundedUpPastTheNextBlock) {
    struct Case {
        std::size_t plainSize;
        std::size_t cipherSize;
        std::size_t base64Size;
        std::string_view base64Ends;
    };
    const Case cases[] = {
        {0, 16, 24, "=="}, {1, 16, 24, "=="}, {15, 16, 24, "=="}, {16, 32, 44, "="},
        {17, 32, 44, "="}, {31, 32, 44, "="}, {32, 48, 64, ""},   {100, 112, 152, "=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainSize);
        const std::string plain(c.plainSize, 'q');
        const auto cipher = Aes128EcbEncrypt(FipsKey, AsBytes(plain));
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        EXPECT_EQ(cipher->size(), c.cipherSize);
        const std::string text = Base64Encode(*cipher);
        EXPECT_EQ(text.size(), c.base64Size);
        // Each string ends with an empty suffix, so the case without padding has to be checked the
        // other way round.
        if (c.base64Ends.empty()) {
            EXPECT_THAT(text, ::testing::Not(EndsWith("=")));
        } else {
            const std::string padding(c.base64Ends);
            EXPECT_THAT(text, EndsWith(padding));
            // EndsWith("=") would also accept "==", so one more "=" is ruled out.
            EXPECT_THAT(text, ::testing::Not(EndsWith(padding + "=")));
        }
    }
}

TEST(AesEcb, RoundTripsText) {
    const std::string_view texts[] = {
        "",
        "x",
        "exactly16bytes!!",
        R"([{"id":1,"name":"Cherry","reward":0.05}])",
        "Уровень 12 · レベル 12 · 🍒🍋",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        const auto cipher = Aes128EcbEncrypt(FipsKey, AsBytes(text));
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        const auto plain = Aes128EcbDecrypt(FipsKey, *cipher);
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        EXPECT_EQ(AsText(*plain), text);
    }
}

// ECB enciphers each block alone, so enciphering one chosen block and keeping
// only the first 16 bytes gives a message whose padding block is that choice.
Bytes MessageEndingInBlock(const Bytes& lastBlock) {
    auto cipher = Aes128EcbEncrypt(FipsKey, lastBlock);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(cipher.Ok());
    // The input must be exactly one block: its 16 bytes encipher to 32, and the cut removes the
    // padding block that was added.
    return Bytes(cipher->begin(), cipher->begin() + EcbBlockSize);
}

TEST(AesEcb, BadLengthOrPaddingIsAFailure) {
    // The last byte n says that the final n bytes all equal n. Here one byte of 0x01 is valid
    // padding and leaves 15 bytes of 0xAA.
    Bytes padOne(16, 0xAA);
    padOne.back() = 0x01;
    Bytes padZero(16, 0xAA);
    padZero.back() = 0x00;
    Bytes padSeventeen(16, 0xAA);
    // 0x11 claims 17 padding bytes, more than the block holds.
    padSeventeen.back() = 0x11;
    Bytes padMismatch(16, 0xAA);
    // The last byte claims two padding bytes, but the one before it is 0x03.
    padMismatch[14] = 0x03;
    padMismatch[15] = 0x02;
    Bytes padAllSixteenButOne(16, 0x10);
    // The block claims sixteen padding bytes and only its first is wrong, so a check that stops
    // short of the whole run would miss it.
    padAllSixteenButOne[0] = 0x0F;

    // The one well-formed case shows the crafted messages really decipher.
    const auto control = Aes128EcbDecrypt(FipsKey, MessageEndingInBlock(padOne));
    ASSERT_TRUE(control.Ok()) << control.Error();
    EXPECT_EQ(*control, Bytes(15, 0xAA));

    struct Case {
        std::string_view why;
        Bytes cipher;
        std::string_view errorMentions;
    };
    // Even empty input is refused, since enciphering writes at least one block.
    const Case cases[] = {
        {"empty", {}, "16-byte blocks"},
        {"one byte short of a block", Bytes(15), "16-byte blocks"},
        {"one byte past a block", Bytes(17), "16-byte blocks"},
        {"padding byte zero", MessageEndingInBlock(padZero), "padding"},
        {"padding byte above 16", MessageEndingInBlock(padSeventeen), "padding"},
        {"padding bytes disagree", MessageEndingInBlock(padMismatch), "padding"},
        {"full padding block with one wrong byte", MessageEndingInBlock(padAllSixteenButOne),
         "padding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why));
        const auto plain = Aes128EcbDecrypt(FipsKey, c.cipher);
        ASSERT_FALSE(plain.Ok());
        EXPECT_THAT(plain.Error(), HasSubstr(std::string(c.errorMentions)));
    }
}

TEST(AesEcb, WrongKeyLengthIsAFailure) {
    // 24 and 32 bytes are proper AES key sizes, but these functions take AES-128 keys only.
    for (std::size_t size : {0u, 15u, 17u, 24u, 32u}) {
        SCOPED_TRACE(size);
        const Bytes key(size);
        const auto cipher = Aes128EcbEncrypt(key, AsBytes("table"));
        ASSERT_FALSE(cipher.Ok());
        EXPECT_THAT(cipher.Error(), HasSubstr("key must be 16 bytes"));
        // One whole block of input, so its length can't be what fails.
        EXPECT_FALSE(Aes128EcbDecrypt(key, Bytes(16)).Ok());
    }
}

}  // namespace
}  // namespace ph
