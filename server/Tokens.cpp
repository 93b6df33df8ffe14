/*
 * Makes sign-in secrets from random bytes and hashes them, both written out through Hex.
 */
#include "server/Tokens.h"

#include <openssl/evp.h>

#include "engine/crypto/RandomBytes.h"

namespace ph::server {

namespace {
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0x0f];
    }
    return out;
}
}  // namespace

Result<std::string> NewSecret() {
    auto bytes = RandomBytes(32);
    if (!bytes) return ph::Fail(bytes.Error());
    return Hex(bytes->data(), bytes->size());
}

std::string HashSecret(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Hashes the 64 hexadecimal characters, not the 32 bytes behind them; a secret in uppercase
    // would give another hash.
    EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

}  // namespace ph::server
