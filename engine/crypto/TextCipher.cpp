/*
 * Encrypt runs text through AES and then Base64; Decrypt undoes the two in reverse order and stops
 * at the first step that fails. The constructor settles the key length once, so neither method
 * checks it again. A bad key length throws, while bad cipher text comes back as a failure that
 * says which step rejected it.
 */
#include "engine/crypto/TextCipher.h"

#include <algorithm>
#include <string>

#include "engine/core/Error.h"
#include "engine/crypto/AesEcb.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureWipe.h"

namespace ph {

TextCipher::TextCipher(std::string_view key) {
    if (key.size() != EcbKeySize) {
        throw Error("text cipher: the key must be " + std::to_string(EcbKeySize) + " bytes, got " +
                    std::to_string(key.size()));
    }
    const ByteView bytes = AsBytes(key);
    std::copy(bytes.begin(), bytes.end(), key_.begin());
}

TextCipher::~TextCipher() {
    // Each copy of the object holds its own key bytes and wipes them here.
    SecureWipe(key_);
}

std::optional<std::string> TextCipher::Encrypt(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    Result<Bytes> cipher = Aes128EcbEncrypt(key_, AsBytes(text));
    // With a key of the right length only the library itself can fail here.
    if (!cipher) throw Error("text cipher: " + cipher.Error());
    return Base64Encode(*cipher);
}

Result<std::string> TextCipher::Decrypt(std::string_view base64) const {
    if (base64.empty()) return Fail("text cipher: the cipher text is empty");
    Result<Bytes> cipher = Base64Decode(base64);
    if (!cipher) return Fail("text cipher: not Base64: " + cipher.Error());
    Result<Bytes> plain = Aes128EcbDecrypt(key_, *cipher);
    if (!plain) return Fail("text cipher: " + plain.Error());
    return AsText(*plain);
}

}  // namespace ph
