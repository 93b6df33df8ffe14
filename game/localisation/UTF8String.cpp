/*
 * Converts text to and from backslash escapes, working on UTF-16 code units between two UTF-8
 * conversions. ValueOf writes the escapes and ToString reads them back, using HexArrayToChar for
 * the four digits and EscapeCharacter for single letters.
 */
#include "game/localisation/UTF8String.h"

#include <cstdint>

#include "engine/core/Utf.h"

namespace {

int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    // No digit has a negative value, so callers test for less than zero.
    return -1;
}

}  // namespace

UTF8String UTF8String::ValueOf(std::string_view content) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::u16string out;
    for (const char16_t u : ph::Utf8ToUtf16(content)) {
        if (u >= 0x1000) {
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(static_cast<char16_t>(Digits[(u >> shift) & 0xF]));
        } else {
            out.push_back(u);
        }
    }
    return UTF8String(ph::Utf16ToUtf8(out));
}

std::string UTF8String::ToString() const {
    const std::u16string units = ph::Utf8ToUtf16(m_strContent);
    std::u16string out;
    out.reserve(units.size());
    std::size_t i = 0;
    while (i < units.size()) {
        const char16_t u = units[i];
        if (u != u'\\') {
            out.push_back(u);
            ++i;
            continue;
        }
        if (i + 1 >= units.size()) break;  // a backslash at the very end
        const char16_t letter = units[i + 1];
        if (letter == u'u' || letter == u'U') {
            const std::optional<char16_t> value = HexArrayToChar(units, i + 2);
            // The index still points at the backslash here, so the append after the loop copies
            // the broken escape and all that follows.
            if (!value) break;
            out.push_back(*value);
            // Six units are used up: the backslash, the letter and four digits.
            i += 6;
        } else {
            // A doubled backslash is consumed as a pair, so a "u4E2D" after it stays plain text.
            out.push_back(EscapeCharacter(letter));
            i += 2;
        }
    }
    // A malformed escape stopped the reading: the rest goes through as it is.
    out.append(units, i, std::u16string::npos);
    return ph::Utf16ToUtf8(out);
}

std::optional<char16_t> UTF8String::HexArrayToChar(std::u16string_view content,
                                                   std::size_t startIndex) const {
    // The start is compared first because the unsigned subtraction would wrap around if it lay
    // past the end.
    if (startIndex > content.size() || content.size() - startIndex < 4) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = HexValue(content[startIndex + k]);
        if (digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up four bits: "4E2D" grows through 0x4, 0x4E and 0x4E2
        // to 0x4E2D.
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

std::optional<char16_t> UTF8String::HexStringToChar(std::string_view content) {
    // A bare "0x" is too short to lose its prefix, so it fails at the "x" and gives none.
    if (content.size() > 2 && content[0] == '0' && (content[1] == 'x' || content[1] == 'X'))
        content.remove_prefix(2);
    if (content.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : content) {
        const int digit = HexValue(static_cast<unsigned char>(c));
        if (digit < 0) return std::nullopt;
        // Masking at each step keeps the last four digits, so "12345" gives 0x2345 and long input
        // cannot overflow.
        value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFu;
    }
    return static_cast<char16_t>(value);
}

char16_t UTF8String::EscapeCharacter(char16_t c) const {
    switch (c) {
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'0':
            return u'\0';
        default:
            return c;
    }
}
