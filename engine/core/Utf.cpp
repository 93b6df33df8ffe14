/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. Each direction walks its
 * input once, decodes one code point or settles on U+FFFD, and writes it in the other encoding.
 * AppendUtf8 is the encoding half of Utf16ToUtf8 and can be called by itself.
 */
#include "engine/core/Utf.h"

namespace ph {

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // One unit per byte is enough: sequences of one to three bytes give one unit, and four bytes
    // give two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // These defaults stand for a stray continuation byte or a lead of 0xF8 and above: no
        // branch below matches, so U+FFFD is written and one byte consumed.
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
        }
        if (extra > 0) {
            // The last continuation byte sits at i + extra, so this test keeps the loop inside the
            // text.
            bool ok = i + extra < text.size();
            for (std::size_t k = 1; ok && k <= extra; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (next & 0x3F);
            }
            // `minimum` rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
            if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
            if (ok)
                length = extra + 1;
            else
                cp = 0xFFFD;
        }
        // After a bad sequence only the lead is skipped and the next byte is tried as a lead: E2
        // 82 41 gives U+FFFD, U+FFFD, "A".
        i += length;
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here, whose upper bits 0x3D and lower ten bits 0x200 give the
            // pair D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Does not check `cp`: a surrogate would come out as three bytes, so Utf16ToUtf8 replaces lone
// ones first. U+20AC gives E2 82 AC.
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

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // Steps over the low half, which would otherwise be read as a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace ph
