// Fonts headless: finding the CJK faces through fontconfig, glyphs as
// distance fields on atlas pages, measuring, and line breaking for Latin and
// CJK text. Missing fonts are errors, not crashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/DistanceField.h"
#include "engine/render/Utf8.h"
#include "engine/render/render.h"

namespace ph {
namespace {

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Result<std::shared_ptr<Font>> f = Font::LoadDefault(false);
        ASSERT_TRUE(f) << f.Error();
        font = std::move(f).Value();
    }
    static void TearDownTestSuite() { font.reset(); }
    static std::shared_ptr<Font> font;
};
std::shared_ptr<Font> TextTest::font;

std::string LineText(const TextLayout& layout, std::size_t line) {
    std::string out;
    const TextLine& l = layout.lines[line];
    for (std::size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) {
        const char32_t c = layout.glyphs[i].character;
        // Enough UTF-8 for the test strings.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST_F(TextTest, CjkLatinAndCyrillicHaveRealGlyphs) {
    const Glyph& missing = font->GetGlyph(0x10FFFD);  // a private-use code point no font has
    for (char32_t c : {U'你', U'好', U'の', U'한', U'Ж', U'ã', U'A'}) {
        const Glyph& g = font->GetGlyph(c);
        EXPECT_TRUE(g.visible) << static_cast<std::uint32_t>(c);
        EXPECT_GT(g.advance, 0) << static_cast<std::uint32_t>(c);
        EXPECT_FALSE(g.uvMin == missing.uvMin && g.page == missing.page)
            << static_cast<std::uint32_t>(c);
    }
    EXPECT_FALSE(font->GetGlyph(U' ').visible);
    EXPECT_GT(font->GetGlyph(U' ').advance, 0);
    // Ideographs are square: about one em wide.
    EXPECT_NEAR(font->MeasureWidth("你好世界", 40), 160, 4);
    // Glyphs are rasterised once.
    const std::size_t count = font->GlyphCount();
    font->Layout("你好你好", 20);
    EXPECT_EQ(font->GlyphCount(), count);
}

TEST_F(TextTest, GlyphsLandOnOnePageAtlasAndMarkItForUpload) {
    const Glyph& g = font->GetGlyph(U'星');
    ASSERT_TRUE(g.visible);
    ASSERT_GT(font->Pages().size(), static_cast<std::size_t>(g.page));
    const Texture& page = *font->Pages()[static_cast<std::size_t>(g.page)];
    EXPECT_EQ(page.Format(), TextureFormat::R8);
    // The glyph's distance field: outside at its padded border, inside at the
    // middle of the stroke-dense character.
    const int x0 = static_cast<int>(g.uvMin.x * static_cast<float>(page.Width()));
    const int y0 = static_cast<int>(g.uvMin.y * static_cast<float>(page.Height()));
    const int x1 = static_cast<int>(g.uvMax.x * static_cast<float>(page.Width()));
    const int y1 = static_cast<int>(g.uvMax.y * static_cast<float>(page.Height()));
    auto at = [&](int x, int y) {
        return page.Texels()[static_cast<std::size_t>(y * page.Width() + x)];
    };
    EXPECT_LT(at(x0, y0), 64);
    EXPECT_LT(at(x1 - 1, y1 - 1), 64);
    int inside = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) inside += at(x, y) > 128;
    EXPECT_GT(inside, (x1 - x0) * (y1 - y0) / 10);
    EXPECT_GT(page.DirtyRect().width, 0);
}

TEST_F(TextTest, LinesBreakAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* name;
        const char* text;
        float maxWidthEm;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no width, no wrap", "Find the pairs", 0, {"Findthepairs"}},
        {"newline breaks", "Level\nComplete", 0, {"Level", "Complete"}},
        {"Latin wraps at the space", "Continue game", 5.5f, {"Continue", "game"}},
        {"a word longer than the line breaks inside",
         "Congratulations",
         4,
         {"Congrat", "ulations"}},
        {"CJK wraps between characters", "找到相同的物品", 4, {"找到相同", "的物品"}},
        {"no line starts with closing punctuation", "点击它们。好的", 4, {"点击它", "们。好的"}},
        {"Cyrillic wraps at spaces", "Найди пары", 4, {"Найди", "пары"}},
    };
    const float em = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutOptions o;
        o.maxWidth = c.maxWidthEm * em;
        const TextLayout layout = font->Layout(c.text, em, o);
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(LineText(layout, i), c.lines[i]);
            if (o.maxWidth > 0) {
                EXPECT_LE(layout.lines[i].width, o.maxWidth + 0.01f);
            }
        }
    }
}

TEST_F(TextTest, AlignmentPlacesLinesWithinTheBlock) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextLayoutOptions o;
        o.maxWidth = 400;
        o.align = align;
        const TextLayout layout = font->Layout("星星", 40, o);
        ASSERT_EQ(layout.lines.size(), 1u);
        const TextLine& line = layout.lines[0];
        const float expected = align == TextAlign::Left     ? 0
                               : align == TextAlign::Center ? (400 - line.width) / 2
                                                            : 400 - line.width;
        EXPECT_NEAR(line.left, expected, 0.01f);
        EXPECT_FLOAT_EQ(layout.width, 400);
        // Glyphs hang below the block's top edge.
        for (const PlacedGlyph& g : layout.glyphs) EXPECT_LE(g.max.y, 0.5f);
        EXPECT_GT(layout.height, 40);
    }
}

TEST(Fonts, MissingFontsAreErrorsThatSayWhat) {
    Result<std::shared_ptr<Font>> family = Font::LoadSystem("No Such Family Pairheap", "Regular");
    ASSERT_FALSE(family);
    EXPECT_NE(family.Error().find("No Such Family Pairheap"), std::string::npos) << family.Error();
    Result<std::shared_ptr<Font>> file = Font::Load("/nonexistent/pairheap.ttf");
    ASSERT_FALSE(file);
    EXPECT_NE(file.Error().find("pairheap.ttf"), std::string::npos) << file.Error();
    Result<std::shared_ptr<Font>> bytes = Font::LoadBytes(Bytes{1, 2, 3, 4}, "garbage.ttf");
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.Error().find("garbage.ttf"), std::string::npos) << bytes.Error();
}

TEST(DistanceField, InsideAboveHalfOutsideBelowEdgeNearHalf) {
    // A 10 x 10 filled square in a 20 x 20 picture.
    std::vector<std::uint8_t> coverage(400, 0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) coverage[static_cast<std::size_t>(y * 20 + x)] = 255;
    const int spread = 4;
    const std::vector<std::uint8_t> field = MakeDistanceField(coverage.data(), 20, 20, 20, spread);
    const int w = 20 + 2 * spread;
    ASSERT_EQ(field.size(), static_cast<std::size_t>(w * w));
    auto at = [&](int x, int y) {
        return static_cast<int>(field[static_cast<std::size_t>((y + spread) * w + x + spread)]);
    };
    EXPECT_EQ(at(10, 10), 255);  // deep inside: clamped
    EXPECT_EQ(at(0, 0), 0);      // far outside: clamped
    // Across the left edge, one texel at a time: rising evenly through 128.
    EXPECT_LT(at(3, 10), at(4, 10));
    EXPECT_LT(at(4, 10), 128);
    EXPECT_GT(at(5, 10), 128);
    EXPECT_LT(at(5, 10), at(6, 10));
    EXPECT_NEAR(at(4, 10) + at(5, 10), 256, 4);
}

TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Aé你😀", U"Aé你😀"},
        {"\xC3", U"\uFFFD"},                      // truncated
        {"\xE4\xBD", U"\uFFFD\uFFFD"},            // truncated three-byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"a\x80"
         "b",
         U"a\uFFFDb"},  // stray continuation
    };
    for (const Case& c : cases) {
        std::u32string got;
        for (std::size_t i = 0; i < c.text.size();) got += NextCodePoint(c.text, i);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

}  // namespace
}  // namespace ph
