#include "game/localisation/UTF8String.h"

#include <cstdint>

namespace {

// UTF-8 to UTF-16; malformed or truncated sequences, overlong forms and
// encoded surrogates become U+FFFD, one byte consumed.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        std::size_t extra = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, minimum = 0x80, cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, minimum = 0x800, cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, minimum = 0x10000, cp = lead & 0x07;
        } else {
            cp = 0xFFFD;
        }
        if (extra > 0) {
            bool ok = i + extra < text.size();
            for (std::size_t k = 1; ok && k <= extra; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (next & 0x3F);
            }
            if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
            if (ok)
                length = extra + 1;
            else
                cp = 0xFFFD;
        }
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

}  // namespace

UTF8String UTF8String::ValueOf(std::string_view content) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::u16string out;
    for (const char16_t u : ToUtf16(content)) {
        if (u >= 0x1000) {
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(static_cast<char16_t>(Digits[(u >> shift) & 0xF]));
        } else {
            out.push_back(u);
        }
    }
    return UTF8String(ToUtf8(out));
}

std::string UTF8String::ToString() const {
    const std::u16string units = ToUtf16(m_strContent);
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
            if (!value) break;
            out.push_back(*value);
            i += 6;
        } else {
            out.push_back(EscapeCharacter(letter));
            i += 2;
        }
    }
    // A malformed escape stopped the reading: the rest goes through as it is.
    out.append(units, i, std::u16string::npos);
    return ToUtf8(out);
}

std::optional<char16_t> UTF8String::HexArrayToChar(std::u16string_view content,
                                                   std::size_t startIndex) const {
    if (startIndex > content.size() || content.size() - startIndex < 4) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = HexValue(content[startIndex + k]);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

std::optional<char16_t> UTF8String::HexStringToChar(std::string_view content) {
    if (content.size() > 2 && content[0] == '0' && (content[1] == 'x' || content[1] == 'X'))
        content.remove_prefix(2);
    if (content.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : content) {
        const int digit = HexValue(static_cast<unsigned char>(c));
        if (digit < 0) return std::nullopt;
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
