/*
 * Base64 in both directions over one alphabet. A compile-time table inverts the alphabet, so
 * decoding looks up each character instead of searching for it. The encoder turns three bytes into
 * four symbols and closes a shorter tail with "=". The decoder runs the same arithmetic backwards
 * and rejects any text the encoder could not have produced, so each byte sequence has exactly one
 * accepted text.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace ph {

namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Cannot clash with a real entry, because symbol values run from 0 to 63.
constexpr std::uint8_t NotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = NotInAlphabet;
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> DecodeTable = MakeDecodeTable();

// Shows printable ASCII as itself and everything else, space included, as two hex digits, so a
// line feed reads "byte 0x0a" and cannot break up a log line.
Failure BadCharacter(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string shown = (byte >= 0x21 && byte < 0x7F)
                            ? std::string("'") + text[at] + "'"
                            : std::string("byte 0x") + Digits[byte >> 4] + Digits[byte & 0xF];
    return Failure{"Base64: " + shown + " at position " + std::to_string(at) +
                   " is not part of the alphabet"};
}

}  // namespace

std::string Base64Encode(ByteView bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, and no bytes give
    // none.
    text.resize((bytes.size() + 2) / 3 * 4);
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *out++ = Alphabet[(group >> 18) & 0x3F];
        *out++ = Alphabet[(group >> 12) & 0x3F];
        *out++ = Alphabet[(group >> 6) & 0x3F];
        *out++ = Alphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. The single byte 0x41 splits into the values 16 and
        // 16, giving "QQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        *out++ = Alphabet[(group >> 18) & 0x3F];
        *out++ = Alphabet[(group >> 12) & 0x3F];
        *out++ = rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    return text;
}

Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Failure{"Base64: length " + std::to_string(text.size()) + " is not a multiple of 4"};
    }
    std::size_t padding = 0;
    // The length check leaves at least four characters in a non-empty text, so looking two back
    // from the end stays in range. For "====" this counts two, and the loop then rejects the "="
    // at position 0.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t symbols = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t at = 0; at < symbols; ++at) {
        const std::uint8_t value = DecodeTable[static_cast<unsigned char>(text[at])];
        if (value == NotInAlphabet) {
            // Covers "=" before the end too: padding only ever closes the text.
            return BadCharacter(text, at);
        }
        group = (group << 6) | value;
        if (at % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The encoder sets unused low bits of the last symbol to zero; other
    // values would decode to the same bytes, so accepting them would make
    // one message have several encodings.
    if (padding == 2) {
        // Two symbols carry 12 bits for one byte. "QQ==" leaves 16 * 64 + 16 = 1040: the low four
        // bits are zero, and 1040 >> 4 is 65, the byte 0x41.
        if ((group & 0x0F) != 0) {
            return Failure{"Base64: last symbol before \"==\" has non-zero unused bits"};
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        // Three symbols carry 18 bits for two bytes, so the two lowest must be zero.
        if ((group & 0x03) != 0) {
            return Failure{"Base64: last symbol before \"=\" has non-zero unused bits"};
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace ph
