// UTF8String: a text that can be written with "\uXXXX" escapes for every
// character from U+1000 up (CJK, Hangul, ...) and read back. The game keeps
// texts as UTF-8; escapes are counted in UTF-16 code units, so a character
// beyond U+FFFF is written as its two surrogate escapes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class UTF8String {
public:
    UTF8String() = default;
    // Stores `content` unchanged.
    explicit UTF8String(std::string content) : m_strContent(std::move(content)) {}

    // A value whose content is `content` with escapes written in: each UTF-16
    // code unit of 0x1000 or more becomes "\u" and four upper-case hex
    // digits; smaller ones stay as they are. Malformed UTF-8 in `content`
    // counts as U+FFFD.
    static UTF8String ValueOf(std::string_view content);

    // The content with its escapes read back, as UTF-8. After a backslash:
    // "u"/"U" and four hex digits give that code unit; '"', '/' and a
    // backslash give themselves; n, r, t and 0 give line feed, carriage
    // return, tab and U+0000; any other character gives itself. A malformed
    // escape (a backslash at the very end, or "\u" without four hex digits
    // after it) ends the reading: the rest of the content from that backslash
    // on is copied unchanged. A surrogate escape without its partner comes
    // out as U+FFFD, since UTF-8 cannot hold it.
    std::string ToString() const;

    // The four code units of `content` from `startIndex` on as a hexadecimal
    // number; none when fewer than four are left or one is not a hex digit.
    std::optional<char16_t> HexArrayToChar(std::u16string_view content,
                                           std::size_t startIndex) const;
    // `content` (hex digits, optionally after "0x") as a number, its low 16
    // bits kept; none for an empty text or one with other characters.
    static std::optional<char16_t> HexStringToChar(std::string_view content);
    // What an escape letter stands for: n, r, t, 0 give line feed, carriage
    // return, tab and U+0000; any other code unit gives itself.
    char16_t EscapeCharacter(char16_t c) const;

    // The stored content, escapes and all.
    const std::string& Content() const { return m_strContent; }

private:
    std::string m_strContent;
};
