// TextCipher: text in, Base64 text out and back, under one AES-128 key in ECB
// mode with PKCS#7 padding. It has no nonce on purpose: the same text always
// gives the same cipher text, which is what lets a table's resource name be
// derived from its type name. It hides the design tables from a casual look
// into the data folder; it is not a way to protect secrets (AesGcm is).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

namespace ph {

// One key, two pure operations; cheap to make and to copy, callable from any
// thread. The key bytes are wiped when the object goes.
class TextCipher {
public:
    // A cipher under the UTF-8 bytes of `key`, which must be exactly 16 bytes
    // (the settings' table key); another length raises ph::Error.
    explicit TextCipher(std::string_view key);
    TextCipher(const TextCipher&) = default;
    TextCipher& operator=(const TextCipher&) = default;
    ~TextCipher();

    // Standard padded Base64 of the cipher bytes of `text`, no line breaks;
    // nullopt for an empty text. Deterministic.
    std::optional<std::string> Encrypt(std::string_view text) const;

    // The text that Encrypt turned into `base64`. A failure names the fault:
    // empty input, not strict Base64, not a whole number of blocks, or padding
    // that does not check out (a wrong key usually ends there).
    Result<std::string> Decrypt(std::string_view base64) const;

private:
    std::array<std::uint8_t, EcbKeySize> key_{};
};

}  // namespace ph
