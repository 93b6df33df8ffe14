/*
 * Seals text into the Base64 envelope and opens it again. The key text becomes bytes and the bytes
 * become a cipher, each made on first use and kept in one static state that both directions share.
 * The inner steps raise errors; Encrypt and Decrypt catch them, report the reason and return an
 * empty text instead.
 */
#include "game/net/HttpUtils.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/Settings.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/RandomBytes.h"

namespace {

// Three stages of one key, each made from the one before, so a new key text must clear the other
// two.
struct CipherState {
    std::optional<std::string> key;  // set by SetKey; otherwise the settings
    std::optional<ph::Bytes> keyBytes;
    // The key schedule, worked out once for the kept key bytes.
    std::optional<ph::AesGcm> cipher;
};

CipherState& State() {
    static CipherState state;
    return state;
}

// When Create fails, nothing is kept and the next call tries again.
ph::AesGcm& Cipher() {
    CipherState& s = State();
    if (!s.cipher) {
        auto made = ph::AesGcm::Create(HttpUtils::KeyBytes());
        if (!made) throw ph::Error("server key: " + made.Error());
        s.cipher.emplace(std::move(made).Value());
    }
    return *s.cipher;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The platform has no stack trace to print; the message names the step.
void Report(const char* operation, const std::string& message) {
    std::fprintf(stdout, "HttpUtils.%s: %s\n", operation, message.c_str());
    std::fflush(stdout);
}

}  // namespace

std::string HttpUtils::Key() {
    const CipherState& s = State();
    return s.key ? *s.key : ph::Settings::Current().serverKey;
}

void HttpUtils::SetKey(std::string hexKey) {
    CipherState& s = State();
    s.key = std::move(hexKey);
    s.keyBytes.reset();
    s.cipher.reset();
}

const ph::Bytes& HttpUtils::KeyBytes() {
    CipherState& s = State();
    // Once the bytes are kept, a changed `serverKey` in the settings has no effect until SetKey
    // clears them.
    if (!s.keyBytes) s.keyBytes = HexStrTobyte(Key());
    return *s.keyBytes;
}

// For example "4 1F" becomes "41F", is padded to "41F " and gives the bytes 0x41 and 0x0F.
ph::Bytes HttpUtils::HexStrTobyte(std::string_view hexString) {
    std::string text;
    text.reserve(hexString.size() + 1);
    for (char c : hexString)
        if (c != ' ') text += c;
    if (text.size() % 2 != 0) text += ' ';
    ph::Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char high = text[2 * i];
        const char low = text[2 * i + 1];
        const int h = HexDigit(high);
        // -2 marks the padding blank, to keep it apart from -1 for a bad character. Other blanks
        // are already dropped, so only the last pair can hold it.
        const int l = low == ' ' ? -2 : HexDigit(low);
        // The position, not the text: the text is usually the server key.
        if (h < 0 || l == -1)
            throw ph::Error("HexStrTobyte: the characters at " + std::to_string(2 * i) +
                            " are not a hexadecimal byte");
        bytes[i] = static_cast<std::uint8_t>(l == -2 ? h : h * 16 + l);
    }
    return bytes;
}

ph::Bytes HttpUtils::NewIv() {
    auto nonce = ph::RandomBytes(NonceBitSize / 8);
    if (!nonce) throw ph::Error(nonce.Error());
    return std::move(nonce).Value();
}

std::string HttpUtils::Encrypt(std::string_view str) {
    try {
        // GCM loses its protection when a nonce repeats under one key, so each call draws a new
        // one. It goes in front of the envelope because the receiver needs it to open the rest.
        const ph::Bytes nonce = NewIv();
        auto sealed = Cipher().Seal(nonce, ph::AsBytes(str));
        if (!sealed) throw ph::Error(sealed.Error());
        ph::Bytes envelope;
        envelope.reserve(nonce.size() + sealed->size());
        envelope.insert(envelope.end(), nonce.begin(), nonce.end());
        envelope.insert(envelope.end(), sealed->begin(), sealed->end());
        return ph::Base64Encode(envelope);
    } catch (const std::exception& e) {
        Report("Encrypt", e.what());
        return "";
    }
}

std::optional<std::string> HttpUtils::Decrypt(std::string_view str) {
    if (str.empty()) return std::nullopt;
    try {
        auto envelope = ph::Base64Decode(str);
        if (!envelope) throw ph::Error(envelope.Error());
        constexpr std::size_t nonceSize = NonceBitSize / 8;
        // Must come before the split below, which takes the first 12 bytes. The envelope of an
        // empty text is exactly 28 bytes and passes.
        if (envelope->size() < nonceSize + ph::GcmTagSize)
            throw ph::Error("the envelope is shorter than 28 bytes");
        const ph::ByteView all(*envelope);
        auto plain = Cipher().Open(all.first(nonceSize), all.subspan(nonceSize));
        if (!plain) throw ph::Error(plain.Error());
        return ph::AsText(*plain);
    } catch (const std::exception& e) {
        Report("Decrypt", e.what());
        // Not nullopt, which is kept for an empty argument.
        return std::string();
    }
}
