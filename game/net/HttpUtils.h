// HttpUtils: the server cipher of the request bodies. The key is the
// settings' `serverKey` (shared with the game server, never compiled in);
// the envelope is Base64 of nonce (12) || AES-256-GCM cipher text || tag (16),
// with no associated data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/CryptoTypes.h"

// Static, one set for the whole program; main thread only.
class HttpUtils {
public:
    static constexpr std::int32_t NonceBitSize = 96;
    // The key length `key` must give; not otherwise consulted.
    static constexpr std::int32_t KeyBitSize = 256;

    // The key text: 64 hexadecimal digits; the settings' `serverKey` unless
    // SetKey named another.
    static std::string Key();
    // Replaces the key text for the rest of the run and forgets the parsed
    // bytes (tools and tests).
    static void SetKey(std::string hexKey);

    // `Key()` parsed by HexStrTobyte on first use, then kept. Raises ph::Error
    // when the text is not hexadecimal.
    static const ph::Bytes& KeyBytes();

    // Drops blanks, pads an odd length with one blank, and reads each pair of
    // characters (trimmed of blanks) as a hexadecimal byte of either case, so
    // a lone last digit gives its own value. Raises ph::Error on a character
    // that is not a hexadecimal digit.
    static ph::Bytes HexStrTobyte(std::string_view hexString);

    // 12 fresh bytes from the secure random source. Raises ph::Error when the
    // source fails.
    static ph::Bytes NewIv();

    // The body envelope of the UTF-8 text `str`, or "" when enciphering fails
    // (the reason, never the text, goes to standard output).
    static std::string Encrypt(std::string_view str);

    // The plain text of an envelope; no value for an empty argument (the null
    // text); "" when deciphering fails (bad Base64, shorter than 28 bytes,
    // tag mismatch), never altered text.
    static std::optional<std::string> Decrypt(std::string_view str);
};
