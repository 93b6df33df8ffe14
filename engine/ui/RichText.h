// RichText: the markup a Text understands, split into runs of plain text
// with their size and colour:
//
//   <size=N>...</size>              N canvas units (a whole or decimal number)
//   <color=#RRGGBB>...</color>      also #RRGGBBAA, #RGB, and names: black,
//                                   white, red, green, blue, yellow, cyan,
//                                   magenta, grey/gray, orange, purple, brown,
//                                   lime, navy, olive, teal, silver, maroon
//   <b>...</b>, <i>...</i>          accepted and removed (drawn plain)
//
// A tag that is unknown, has a bad value or is never closed (and a closing
// tag with nothing open) is not markup: it is shown as the text it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace ph {

struct RichTextRun {
    std::string text;
    std::optional<float> size;   // none: the Text's own size
    std::optional<Color> color;  // none: the Text's own colour
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // The runs of `markup`; neighbouring runs of the same look are merged.
    static std::vector<RichTextRun> Parse(std::string_view markup);
    // The text without its markup (what Parse's runs spell).
    static std::string Strip(std::string_view markup);
    // A colour from "#RRGGBB", "#RRGGBBAA", "#RGB" or a name; none when it
    // is none of those.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace ph
