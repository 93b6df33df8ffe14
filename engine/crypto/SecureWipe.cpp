/*
 * Zeroes byte spans and strings through OPENSSL_cleanse, which the optimiser does not remove.
 */
#include "engine/crypto/SecureWipe.h"

#include <openssl/crypto.h>

namespace ph {

void SecureWipe(std::span<std::uint8_t> bytes) {
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

void SecureWipe(std::string& text) {
    OPENSSL_cleanse(text.data(), text.size());
}

}  // namespace ph
