#include "engine/render/LineBreaks.h"

#include <algorithm>
#include <iterator>

namespace ph {

namespace {
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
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
};
// Characters that must not end a line.
constexpr char32_t NoBreakAfter[] = {
    U'(',  U'[',  U'{',  U'〈', U'《', U'「', U'『', U'【', U'〔',
    U'〖', U'〘', U'〚', U'（', U'［', U'｛', U'￥', U'＄',
};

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
    return IsCjk(before) || IsCjk(after);
}

}  // namespace ph
