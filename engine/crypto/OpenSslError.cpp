/*
 * Turns OpenSSL's error queue into one readable message, or just discards it.
 */
#include "engine/crypto/OpenSslError.h"

#include <openssl/err.h>

#include <array>

namespace ph::detail {

std::string OpenSslError(std::string_view what) {
    std::string message(what);
    if (const unsigned long code = ERR_get_error(); code != 0) {
        std::array<char, 256> text{};
        ERR_error_string_n(code, text.data(), text.size());
        message += " (";
        message += text.data();
        message += ')';
    }
    // ERR_get_error took only the oldest entry; this drops those queued behind it.
    ERR_clear_error();
    return message;
}

void ClearOpenSslErrors() {
    ERR_clear_error();
}

}  // namespace ph::detail
