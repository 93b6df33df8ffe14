// The markup of texts: size and colour tags, tags accepted and dropped, and
// malformed markup shown as the text it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/RichText.h"

namespace ph {
namespace {

// Table-driven checks of RichText's static functions, with each row pairing an input with the
// result it must give. Parse is compared as a list of styled runs, Strip as the bare text that
// remains, and ParseColor as an optional colour. The tests share no state but the Red constant,
// and each check prints its input, so a failure names the row it came from.
struct MarkupCase {
    const char* markup;
    std::vector<RichTextRun> runs;
};

const Color Red{1, 0, 0, 1};

TEST(UiRichText, RunsOfSizeAndColour) {
    // Empty braces in a run mean that no tag set that size or colour. Tags nest, so "b" carries
    // both its own 20 and the outer red, while the dropped b and i tags split nothing and leave
    // one run, "bold and it".
    const std::vector<MarkupCase> cases = {
        {"plain", {{"plain", {}, {}}}},
        {"", {}},
        {"Level <size=60>12</size>", {{"Level ", {}, {}}, {"12", 60.0f, {}}}},
        {"<color=#FF0000>red</color> rest", {{"red", {}, Red}, {" rest", {}, {}}}},
        {"<color=red>a<size=20>b</size></color>", {{"a", {}, Red}, {"b", 20.0f, Red}}},
        {"<color=#00FF0080>half</color>", {{"half", {}, Color{0, 1, 0, 128 / 255.0f}}}},
        {"<b>bold</b> and <i>it</i>", {{"bold and it", {}, {}}}},
        {"<size=\"40\">q</size>", {{"q", 40.0f, {}}}},
        {"<SIZE=12.5>x</SIZE>", {{"x", 12.5f, {}}}},
        {"X<color=#0f0>1</color>", {{"X", {}, {}}, {"1", {}, Color{0, 1, 0, 1}}}},
    };
    for (const MarkupCase& c : cases) EXPECT_EQ(RichText::Parse(c.markup), c.runs) << c.markup;
}

TEST(UiRichText, MalformedMarkupIsShownAsText) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<size=abc>x</size>", "<size=abc>x</size>"},  // bad value: neither tag is markup
        {"<color=#ff0000>never closed", "<color=#ff0000>never closed"},
        {"a</b>c", "a</b>c"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"3 < 4 > 2", "3 < 4 > 2"},
        // Crossed tags: the inner pair is markup, the outer one text.
        {"<size=20>open <b>inner</size> end</b>", "<size=20>open inner</size> end"},
        {"<color=blurple>x</color>", "<color=blurple>x</color>"},
        {"<size=-3>neg</size>", "<size=-3>neg</size>"},
        {"a <", "a <"},
        {"<<size=10>x</size>", "<x"},
    };
    for (const auto& [markup, shown] : cases) EXPECT_EQ(RichText::Strip(markup), shown) << markup;
}

TEST(UiRichText, ColourValues) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Three, six and eight hex digits are accepted and five are refused; names match in any case.
    // A refused row's colour is never compared.
    const Case cases[] = {
        {"#FFC83D", true, ColorFromHex(0xFFC83D)},
        {"#ffc83d", true, ColorFromHex(0xFFC83D)},
        {"#FFC83D40", true, ColorFromHex(0xFFC83D, 0x40 / 255.0f)},
        {"#fff", true, {1, 1, 1, 1}},
        {"white", true, {1, 1, 1, 1}},
        {"Orange", true, ColorFromHex(0xFFA500)},
        {"#FFC83", false, {}},
        {"#GGGGGG", false, {}},
        {"", false, {}},
        {"nothing", false, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = RichText::ParseColor(c.text);
        // This must be fatal: going on with an empty result would dereference it below.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.color) << c.text;
        }
    }
}

}  // namespace
}  // namespace ph
