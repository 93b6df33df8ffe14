/*
 * Checks the text cipher at two levels. ph::TextCipher turns text into Base64 cipher text and
 * back: empty text gives no value, damaged cipher text gives a failed result with a reason, and a
 * key of the wrong length throws. The CoreUtils::Utils functions are then tested on top, where the
 * key comes from the settings that the TablesTest fixture installs and damaged text raises
 * ph::Error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/crypto/TextCipher.h"
#include "game/util/Utils.h"
#include "tests/game/core/TablesFixture.h"

namespace {

using ::testing::HasSubstr;

// Cipher texts made with an independent AES implementation (the openssl
// command line) under TestTableKey, so a fault shared by our encipher and
// decipher halves cannot hide.
TEST(TextCipher, MatchesAnIndependentImplementation) {
    struct Case {
        std::string_view plain;
        std::string_view base64;
    };
    // The two 16-byte texts end in the same cipher text after their first block. A text that fills
    // its block gets a whole block of padding, and that block enciphers the same whatever precedes
    // it.
    const Case cases[] = {
        {"a", "y2Ka+nhRGvADcwX1oZyJtw=="},
        {"0123456789abcdef", "Q02Y3wY8Gl6qQ/PikxwOV2WLjDO4lySeekcqsQWECGY="},
        {"Grüße, 世界 🍒", "t84YtM4GNpAeLpbm3fqj6SGIhp4X2uwM5C83fUqun+8="},
        {"ItemInfoItemInfo", "FJbZyDvcSGdlQnqqFk5U2mWLjDO4lySeekcqsQWECGY="},
    };
    const ph::TextCipher cipher(TestTableKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain));
        EXPECT_EQ(cipher.Encrypt(c.plain), std::optional<std::string>(c.base64));
        const auto plain = cipher.Decrypt(c.base64);
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        EXPECT_EQ(*plain, c.plain);
    }
}

TEST(TextCipher, EmptyTextHasNoCipherTextAndLengthsRoundUpPastTheBlock) {
    const ph::TextCipher cipher(TestTableKey);
    EXPECT_EQ(cipher.Encrypt(""), std::nullopt);
    struct Case {
        std::size_t plainSize;
        std::size_t base64Size;
        std::string_view ending;
    };
    // Padding adds at least one byte: 1 and 15 bytes become 16, which is 24 Base64 characters; 16
    // becomes 32, which is 44; 32 becomes 48, which is 64 with no "=" at the end.
    for (const Case& c :
         {Case{1, 24, "=="}, Case{15, 24, "=="}, Case{16, 44, "="}, Case{32, 64, ""}}) {
        SCOPED_TRACE(c.plainSize);
        const std::string plain(c.plainSize, 'x');
        const std::optional<std::string> once = cipher.Encrypt(plain);
        ASSERT_TRUE(once.has_value());
        EXPECT_EQ(once->size(), c.base64Size);
        // Fixes the exact number of "=" signs; with an empty ending it demands that there are
        // none.
        EXPECT_TRUE(once->ends_with(c.ending) && !once->ends_with(std::string(c.ending) + "="));
        // Table file names are themselves cipher texts, so a result that varied between calls
        // would make a table impossible to find.
        EXPECT_EQ(cipher.Encrypt(plain), once) << "the same text must give the same cipher text";
        EXPECT_EQ(cipher.Decrypt(*once).Value(), plain);
    }
}

TEST(TextCipher, DamagedCipherTextIsAFailureSayingWhy) {
    const ph::TextCipher cipher(TestTableKey);
    struct Case {
        std::string_view base64;
        std::string_view says;
    };
    // The later cases pass the earlier checks: "AAAAAAA=" is good Base64 but five bytes long, and
    // the last text is one full block that fails when its padding is read.
    const Case cases[] = {
        {"", "empty"},
        {"y2Ka+nhRGvADcwX1oZyJtw", "Base64"},     // padding cut off
        {"y2Ka+nhRGvADcwX1oZyJ tw==", "Base64"},  // whitespace inside
        {"AAAAAAA=", "16-byte blocks"},           // five bytes
        {"AAAAAAAAAAAAAAAAAAAAAA==", "padding"},  // a block of the wrong key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base64));
        const auto plain = cipher.Decrypt(c.base64);
        ASSERT_FALSE(plain.Ok());
        EXPECT_THAT(plain.Error(), HasSubstr(std::string(c.says)));
    }
    EXPECT_FALSE(ph::TextCipher("AnotherKey000001").Decrypt("y2Ka+nhRGvADcwX1oZyJtw==").Ok());
}

TEST(TextCipher, KeyMustBeSixteenBytes) {
    for (std::string_view key : {"", "short", "seventeen chars!!"}) {
        SCOPED_TRACE(std::string(key));
        // The braces matter: with parentheses the statement would declare a variable named key
        // instead of building a cipher from it.
        EXPECT_THROW(ph::TextCipher{key}, ph::Error);
    }
}

using UtilsCipherTest = TablesTest;

TEST_F(UtilsCipherTest, NullOrEmptyGivesNullAndBadTextRaises) {
    using CoreUtils::Utils;
    EXPECT_EQ(Utils::AESEncrypt(std::nullopt), std::nullopt);
    EXPECT_EQ(Utils::AESEncrypt(std::string()), std::nullopt);
    EXPECT_EQ(Utils::AESDecrypt(std::nullopt), std::nullopt);
    EXPECT_EQ(Utils::AESDecrypt(std::string()), std::nullopt);

    EXPECT_EQ(Utils::AESEncrypt(std::string("a")),
              std::optional<std::string>("y2Ka+nhRGvADcwX1oZyJtw=="));
    EXPECT_EQ(Utils::AESDecrypt(std::string("y2Ka+nhRGvADcwX1oZyJtw==")),
              std::optional<std::string>("a"));
    for (const char* bad : {"not base64!", "AAAAAAA=", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Utils::AESDecrypt(std::string(bad)), ph::Error);
    }
}

}  // namespace
