#include "engine/render/LineBreaks.h"

#include <algorithm>
#include <iterator>

namespace ph {

namespace {
// Korean is written in words with spaces between them, and a line breaks
// at those spaces (a word broken between its syllables reads as two words).
bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||                                // jamo
           (c >= 0x3130 && c <= 0x318F) ||                                // compatibility jamo
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);  // syllables
}

bool IsCjk(char32_t c) {
    if (IsHangul(c)) return false;
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // ideograph extensions
}

// Characters that must not start a line.
constexpr char32_t NoBreakBefore[] = {
    U'!',  U')',  U',',  U'.',  U':',  U';',  U'?',  U']',  U'}',  U'%',  U'、', U'。',
    U'〉', U'》', U'」', U'』', U'】', U'〕', U'〗', U'〙', U'〛', U'ー', U'々', U'ぁ',
    U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ',
    U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'・', U'！', U'％',
    U'）', U'，', U'．', U'：', U'；', U'？', U'］', U'｝', U'…',  U'‥',  U'〜', U'～',
    U'।',  U'॥',  U'ะ',  U'า',  U'ำ',  U'ๅ',  U'ๆ',  U'ฯ',
};
// Characters that must not end a line.
constexpr char32_t NoBreakAfter[] = {
    U'(',  U'[',  U'{',  U'〈', U'《', U'「', U'『', U'【', U'〔',
    U'〖', U'〘', U'〚', U'（', U'［', U'｛', U'￥', U'＄',
};

bool IsThai(char32_t c) {
    return c >= 0x0E01 && c <= 0x0E5B;
}
bool IsThaiLeadingVowel(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}
// Vowel signs and tone marks above and below: never the start of a cluster
// once shaped, but a text that is not shaped still keeps them on.
bool IsThaiMark(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

bool In(const char32_t* first, const char32_t* last, char32_t c) {
    return std::find(first, last, c) != last;
}
}  // namespace

bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool BreakAllowed(char32_t before, char32_t after) {
    if (In(std::begin(NoBreakBefore), std::end(NoBreakBefore), after)) return false;
    if (In(std::begin(NoBreakAfter), std::end(NoBreakAfter), before)) return false;
    if (IsBreakingSpace(before)) return true;
    if (IsThai(before) && IsThai(after)) return !IsThaiLeadingVowel(before) && !IsThaiMark(after);
    return IsCjk(before) || IsCjk(after);
}

bool BreakAllowed(char32_t before, char32_t after, char32_t afterLast) {
    if (IsThai(after) && afterLast == 0x0E4C) return false;  // a silenced consonant
    return BreakAllowed(before, after);
}

}  // namespace ph
