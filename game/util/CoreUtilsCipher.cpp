/*
 * Encrypts and decrypts texts with a cipher built per call from the current settings' tableKey;
 * absent or empty input gives nullopt.
 */
#include "game/util/Utils.h"

#include "engine/core/Error.h"
#include "engine/core/Settings.h"
#include "engine/crypto/TextCipher.h"

namespace CoreUtils {

std::optional<std::string> Utils::AESEncrypt(const std::optional<std::string>& str) {
    if (!str || str->empty()) return std::nullopt;
    return ph::TextCipher(ph::Settings::Current().tableKey).Encrypt(*str);
}

std::optional<std::string> Utils::AESDecrypt(const std::optional<std::string>& str) {
    if (!str || str->empty()) return std::nullopt;
    ph::Result<std::string> plain = ph::TextCipher(ph::Settings::Current().tableKey).Decrypt(*str);
    // A failed decryption is thrown, so nullopt means only that there was no input.
    if (!plain) throw ph::Error(plain.Error());
    return std::move(plain).Value();
}

}  // namespace CoreUtils
