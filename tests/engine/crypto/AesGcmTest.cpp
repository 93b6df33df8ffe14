/*
 * Checks AES-256-GCM through one-shot functions and through a cipher object that keeps its key for
 * many messages. Seal and Open take the nonce from the caller, which makes them comparable with
 * published vectors. The envelope calls choose a nonce themselves and store it in front of the
 * cipher text and tag, so the receiver needs only the key and any associated data. The remaining
 * tests change one part of a sealed message at a time, or pass wrong lengths, and expect an error
 * instead of plain text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/crypto/crypto.h"
#include "tests/engine/crypto/Hex.h"

namespace ph {
namespace {

using test::FromHex;
using ::testing::HasSubstr;

// The AES-256 cases of the GCM paper's test set (McGrew and Viega), the ones
// NIST's validation uses for a 96-bit IV: no data, one zero block, four
// blocks, and a partial block with associated data.
struct KnownAnswer {
    std::string_view name;
    std::string_view key;
    std::string_view nonce;
    // Covered by the tag but not enciphered, so the opener must supply the same bytes.
    std::string_view associated;
    std::string_view plain;
    std::string_view sealed;  // cipher text || tag
};

// 64 hex digits, the 32 bytes of an AES-256 key.
constexpr std::string_view PaperKey =
    "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
constexpr std::string_view PaperNonce = "cafebabefacedbaddecaf888";
// 64 bytes, four whole blocks. Case 16 takes the first 120 hex digits, which is 60 bytes, so its
// last block holds only 12.
constexpr std::string_view PaperPlain =
    "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
    "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255";

// Each sealed text is the plain length plus a 16-byte tag. Case 13 has no data, so its result is
// the tag alone.
const KnownAnswer KnownAnswers[] = {
    {"case 13: empty", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
    {"case 14: one zero block", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "", "00000000000000000000000000000000",
     "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
    {"case 15: four blocks", PaperKey, PaperNonce, "", PaperPlain,
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad"
     "b094dac5d93471bdec1a502270e3cc6c"},
    {"case 16: partial block and associated data", PaperKey, PaperNonce,
     "feedfacedeadbeeffeedfacedeadbeefabaddad2", PaperPlain.substr(0, 120),
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662"
     "76fc6ece0f4e1768cddf8853bb2d551b"},
};

TEST(AesGcm, SealsAndOpensThePublishedVectors) {
    for (const KnownAnswer& v : KnownAnswers) {
        SCOPED_TRACE(std::string(v.name));
        const Bytes key = FromHex(v.key), nonce = FromHex(v.nonce),
                    associated = FromHex(v.associated), plain = FromHex(v.plain),
                    sealed = FromHex(v.sealed);

        // With key and nonce fixed the output is fully determined and can be compared byte for
        // byte.
        const auto ours = AesGcmSeal(key, nonce, plain, associated);
        ASSERT_TRUE(ours.Ok()) << ours.Error();
        EXPECT_EQ(*ours, sealed);

        // Opens the published bytes, so opening is proved apart from our own sealing.
        const auto opened = AesGcmOpen(key, nonce, sealed, associated);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        EXPECT_EQ(*opened, plain);
    }
}

// One cipher object serves many messages; nothing of one message (nonce,
// associated data, a failed tag check) may leak into the next.
TEST(AesGcm, ReusedCipherMatchesFreshCiphersMessageAfterMessage) {
    const Bytes key = FromHex(PaperKey);
    auto cipher = AesGcm::Create(key);
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();

    for (const KnownAnswer& v : KnownAnswers) {
        // The object is bound to the key it was created with, so only the vectors under that key
        // fit. Those are cases 15 and 16, first without associated data and then with it.
        if (v.key != PaperKey) continue;
        SCOPED_TRACE(std::string(v.name));
        const Bytes nonce = FromHex(v.nonce), associated = FromHex(v.associated);
        const Bytes sealed = FromHex(v.sealed);
        // A forged message first, so a context left in a failed state shows up.
        Bytes forged = sealed;
        // Flips the lowest bit of each byte, in the cipher text and the tag alike.
        for (std::uint8_t& byte : forged) byte ^= 1;
        EXPECT_FALSE(cipher->Open(nonce, forged, associated).Ok());

        const auto opened = cipher->Open(nonce, sealed, associated);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        EXPECT_EQ(*opened, FromHex(v.plain));
        // Sealing right after opening also shows that the object can change direction between
        // messages.
        const auto resealed = cipher->Seal(nonce, FromHex(v.plain), associated);
        ASSERT_TRUE(resealed.Ok()) << resealed.Error();
        EXPECT_EQ(*resealed, sealed);
    }
}

TEST(AesGcm, EnvelopeRoundTripsTextThroughBase64) {
    // The last text gives its length, 14, because a view built from a bare literal would stop at
    // the first NUL, here the very first byte.
    const std::string_view texts[] = {
        "",
        "a",
        R"({"uid":"42","coins":1250,"level":7})",
        "Пара найдена! 配对成功 🎉 — ¡bien hecho!",
        std::string_view("\0embedded\0nul\0", 14),
    };
    auto cipher = AesGcm::Create(FromHex(PaperKey));
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        const auto envelope = cipher->SealEnvelope(AsBytes(text));
        ASSERT_TRUE(envelope.Ok()) << envelope.Error();
        // GCM doesn't pad, so the cipher text is as long as the text and an empty message takes 12
        // + 16 = 28 bytes.
        EXPECT_EQ(envelope->size(), GcmNonceSize + text.size() + GcmTagSize);

        const std::string wire = Base64Encode(*envelope);
        const auto received = Base64Decode(wire);
        ASSERT_TRUE(received.Ok()) << received.Error();
        // The envelope was sealed by the object and is opened by the free function, so both must
        // agree on the layout.
        const auto opened = AesGcmOpenEnvelope(FromHex(PaperKey), *received);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        EXPECT_EQ(AsText(*opened), text);
    }
}

TEST(AesGcm, EveryEnvelopeGetsAFreshNonce) {
    auto cipher = AesGcm::Create(FromHex(PaperKey));
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();
    const auto first = cipher->SealEnvelope(AsBytes("same body"));
    const auto second = cipher->SealEnvelope(AsBytes("same body"));
    ASSERT_TRUE(first.Ok() && second.Ok());
    // Key and body are the same, so the leading nonce is what must differ. Repeating a nonce under
    // one GCM key exposes the XOR of the two plain texts and weakens the tag.
    EXPECT_NE(Bytes(first->begin(), first->begin() + GcmNonceSize),
              Bytes(second->begin(), second->begin() + GcmNonceSize));
}

// Seals one envelope per test as the starting point for changes. The key, body and associated data
// are const, so a test has to alter copies.
class AesGcmTamper : public ::testing::Test {
protected:
    void SetUp() override {
        auto sealed = AesGcmSealEnvelope(key, AsBytes(body), AsBytes(associated));
        ASSERT_TRUE(sealed.Ok()) << sealed.Error();
        envelope = *sealed;
    }

    const Bytes key = FromHex(PaperKey);
    const std::string body = R"({"withdraw":"0.50","account":"player@example.org"})";
    const std::string associated = "token";
    Bytes envelope;
};

TEST_F(AesGcmTamper, AnyChangeIsAFailureNotPlainText) {
    // The layout is nonce, cipher text, tag. With the 50-byte body the cipher text fills bytes 12
    // to 61 and the tag bytes 62 to 77.
    const std::size_t cipherStart = GcmNonceSize;
    const std::size_t tagStart = GcmNonceSize + body.size();
    struct Case {
        std::string_view what;
        // Edits its arguments in place, and each case touches just one of the three.
        std::function<void(Bytes& envelope, Bytes& key, std::string& associated)> change;
    };
    // A cut to 27 bytes is one short of nonce plus tag, so not even an empty message would fit.
    const Case cases[] = {
        {"first nonce byte", [](Bytes& e, Bytes&, std::string&) { e[0] ^= 0x01; }},
        {"last nonce byte", [](Bytes& e, Bytes&, std::string&) { e[GcmNonceSize - 1] ^= 0x80; }},
        {"first cipher byte", [&](Bytes& e, Bytes&, std::string&) { e[cipherStart] ^= 0x01; }},
        {"last cipher byte", [&](Bytes& e, Bytes&, std::string&) { e[tagStart - 1] ^= 0x40; }},
        {"first tag byte", [&](Bytes& e, Bytes&, std::string&) { e[tagStart] ^= 0x01; }},
        {"last tag byte", [](Bytes& e, Bytes&, std::string&) { e.back() ^= 0x01; }},
        {"byte appended", [](Bytes& e, Bytes&, std::string&) { e.push_back(0); }},
        {"last byte cut", [](Bytes& e, Bytes&, std::string&) { e.pop_back(); }},
        {"cut to nonce and tag",
         [](Bytes& e, Bytes&, std::string&) {
             // The 28 bytes left are a well-formed length for an empty message, so it takes the
             // tag check to refuse them.
             e.erase(e.begin() + GcmNonceSize, e.end() - GcmTagSize);
         }},
        {"cut shorter than nonce and tag", [](Bytes& e, Bytes&, std::string&) { e.resize(27); }},
        {"empty", [](Bytes& e, Bytes&, std::string&) { e.clear(); }},
        {"other key", [](Bytes&, Bytes& k, std::string&) { k[31] ^= 0x01; }},
        {"other associated data", [](Bytes&, Bytes&, std::string& a) { a = "tokem"; }},
        {"associated data dropped", [](Bytes&, Bytes&, std::string& a) { a.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        // Fresh copies for each case, so changes don't add up.
        Bytes changedEnvelope = envelope;
        Bytes changedKey = key;
        std::string changedAssociated = associated;
        c.change(changedEnvelope, changedKey, changedAssociated);
        const auto opened =
            AesGcmOpenEnvelope(changedKey, changedEnvelope, AsBytes(changedAssociated));
        EXPECT_FALSE(opened.Ok());
    }
    // The unchanged envelope still opens, so the failures above are the changes' doing.
    const auto opened = AesGcmOpenEnvelope(key, envelope, AsBytes(associated));
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    EXPECT_EQ(AsText(*opened), body);
}

TEST(AesGcm, WrongKeyAndNonceLengthsAreFailures) {
    const Bytes nonce(GcmNonceSize);
    // 16 bytes would do for AES-128, but only AES-256 keys are taken here.
    for (std::size_t size : {0u, 16u, 31u, 33u, 64u}) {
        SCOPED_TRACE(size);
        const Bytes key(size);
        const auto cipher = AesGcm::Create(key);
        ASSERT_FALSE(cipher.Ok());
        EXPECT_THAT(cipher.Error(), HasSubstr("key must be 32 bytes"));
        EXPECT_FALSE(AesGcmSeal(key, nonce, AsBytes("x")).Ok());
        // 40 bytes is longer than the 28-byte minimum, so the envelope isn't too short and the key
        // length is what's wrong.
        EXPECT_FALSE(AesGcmOpenEnvelope(key, Bytes(40)).Ok());
    }
    auto cipher = AesGcm::Create(Bytes(GcmKeySize));
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();
    // GCM itself allows other nonce lengths, but this interface accepts only the 96-bit one.
    for (std::size_t size : {0u, 8u, 11u, 13u, 16u}) {
        SCOPED_TRACE(size);
        const Bytes wrongNonce(size);
        const auto sealed = cipher->Seal(wrongNonce, AsBytes("x"));
        ASSERT_FALSE(sealed.Ok());
        EXPECT_THAT(sealed.Error(), HasSubstr("nonce must be 12 bytes"));
        // Room for a tag and one byte of cipher text, so the input length isn't the cause of the
        // failure.
        EXPECT_FALSE(cipher->Open(wrongNonce, Bytes(GcmTagSize + 1)).Ok());
    }
}

}  // namespace
}  // namespace ph
