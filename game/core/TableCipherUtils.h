// CoreUtils::UtilsCipher: the AES text cipher the design tables are read
// with, keyed with the settings' table key. It is used twice per table: to
// derive the table's resource name from its type name, and to decipher the
// resource. These two operations belong with CoreUtils::Utils and will move
// there; callers should not depend on the struct's name.
#pragma once

#include <optional>
#include <string>

namespace CoreUtils {

// AES-128-ECB/PKCS#7 over UTF-8 bytes, Base64 text; the key is
// ph::Settings::Current().tableKey, read on every call.
struct UtilsCipher {
    // The Base64 cipher text of `str`; null when `str` is null or empty.
    static std::optional<std::string> AESEncrypt(const std::optional<std::string>& str);
    // The plain text of the Base64 cipher text `str`; null when `str` is null
    // or empty. Text that is not Base64, not whole blocks, or whose padding
    // does not check out raises ph::Error saying which.
    static std::optional<std::string> AESDecrypt(const std::optional<std::string>& str);
};

}  // namespace CoreUtils
