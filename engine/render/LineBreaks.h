// Where a line of text may break: after spaces in Latin, Cyrillic, Korean and
// Devanagari text; between Chinese and Japanese characters except before closing punctuation
// (and after opening punctuation), as CJK typesetting does; between Thai
// clusters, which have no spaces between words, except where a syllable
// plainly goes on (see BreakAllowed); and the greedy filling of lines that
// the text renderer and the UI's rich text share. Lines break between
// clusters (see Font::Shape), never inside one.
#pragma once

#include <cstddef>
#include <vector>

namespace ph {

// One line of a laid-out run: items [begin, end).
struct LineRange {
    std::size_t begin, end;
};

// A space that a line may break after and drops at its end.
bool IsBreakingSpace(char32_t c);
// True when a line may break between `before` and `after`.
bool BreakAllowed(char32_t before, char32_t after);
// True when a line may break between a cluster ending in `before` and one
// of `after` to `afterLast`. Thai has no dictionary here: a break may fall
// between any two clusters except after a leading vowel (เ แ โ ใ ไ),
// before a following vowel or repetition mark (ะ า ำ ๅ ๆ ฯ) and before a
// silenced consonant (one carrying ์), which all belong to the syllable
// beside them.
bool BreakAllowed(char32_t before, char32_t after, char32_t afterLast);

// Greedy line filling of `items` (each a cluster with its first character
// `c`, its last `last` and an `advance`): a line breaks at "\n", and at the
// last allowed place before it would grow wider than `maxWidth` (0: no
// limit); a single word longer than the line breaks where it must, between
// clusters. Always at least one line.
template <class Item>
std::vector<LineRange> BreakIntoLines(const std::vector<Item>& items, float maxWidth) {
    std::vector<LineRange> ranges;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // break before this item; 0: none in this line
    float x = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].c == U'\n') {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0;
            lastBreak = 0;
            continue;
        }
        if (i > lineStart && BreakAllowed(items[i - 1].last, items[i].c, items[i].last))
            lastBreak = i;
        const bool overflow = maxWidth > 0 && x + items[i].advance > maxWidth &&
                              !IsBreakingSpace(items[i].c) && i > lineStart;
        if (overflow) {
            const std::size_t at = lastBreak > lineStart ? lastBreak : i;
            ranges.push_back({lineStart, at});
            lineStart = at;
            lastBreak = 0;
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) x += items[k].advance;
        }
        x += items[i].advance;
    }
    ranges.push_back({lineStart, items.size()});
    return ranges;
}

}  // namespace ph
