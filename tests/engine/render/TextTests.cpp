// Fonts headless: finding the CJK faces through fontconfig, glyphs as
// distance fields on atlas pages, measuring, and line breaking for Latin and
// CJK text. Missing fonts are errors, not crashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/DistanceField.h"
#include "engine/render/LineBreaks.h"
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

// --- shaped scripts ---------------------------------------------------------------
// Thai and Hindi come from the Noto faces behind the CJK one, as the UI sets
// them up, and are shaped: marks stack on their letters, conjuncts join,
// vowels reorder, and Thai, written without spaces, still wraps.

class ShapedTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Result<std::shared_ptr<Font>> f = Font::LoadDefault(false);
        ASSERT_TRUE(f) << f.Error();
        font = std::move(f).Value();
        for (const char* family : {"Noto Sans Thai", "Noto Sans Devanagari"}) {
            Result<std::shared_ptr<Font>> extra =
                Font::LoadSystem(family, "Regular", font->Options());
            ASSERT_TRUE(extra) << extra.Error();
            font->AddFallback(std::move(extra).Value());
        }
    }
    static void TearDownTestSuite() { font.reset(); }

    // The layout a shaper-less filler made: each character's own glyph
    // after the one before it.
    static std::vector<PlacedGlyph> PerCharacter(std::string_view text, float size) {
        std::vector<PlacedGlyph> out;
        const float s = size / static_cast<float>(font->Options().glyphSize);
        float pen = 0;
        for (std::size_t i = 0; i < text.size();) {
            const Glyph& g = font->GetGlyph(NextCodePoint(text, i));
            if (g.visible) {
                PlacedGlyph p;
                p.min = {pen + g.offset.x * s, g.offset.y * s};
                p.max = p.min + g.size * s;
                p.uvMin = g.uvMin;
                out.push_back(p);
            }
            pen += g.advance * s;
        }
        return out;
    }
    static std::shared_ptr<Font> font;
};
std::shared_ptr<Font> ShapedTextTest::font;

TEST_F(ShapedTextTest, ThaiMarksStackOnTheirConsonant) {
    // tho thahan, sara ii above it, mai ek above that: one cluster.
    const std::string word = "\u0E17\u0E35\u0E48";
    const float size = 48;
    std::vector<TextCluster> clusters;
    std::vector<ShapedGlyph> glyphs;
    font->Shape(word, clusters, glyphs);
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(clusters[0].first, U'\u0E17');
    EXPECT_EQ(clusters[0].last, U'\u0E48');

    const TextLayout shaped = font->Layout(word, size);
    const std::vector<PlacedGlyph> naive = PerCharacter(word, size);
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    ASSERT_EQ(naive.size(), 3u);
    const PlacedGlyph &base = shaped.glyphs[0], &vowel = shaped.glyphs[1], &tone = shaped.glyphs[2];
    // The marks take no room of their own and sit over the consonant.
    const float s = size / static_cast<float>(font->Options().glyphSize);
    EXPECT_NEAR(shaped.width, font->GetGlyph(U'\u0E17').advance * s, 0.5f);
    for (const PlacedGlyph* mark : {&vowel, &tone}) {
        EXPECT_LT(mark->min.x, base.max.x);
        EXPECT_GT(mark->max.x, base.min.x);
        EXPECT_GT(mark->min.y, base.min.y);
    }
    // The tone mark climbs above the vowel, where the unshaped layout
    // leaves it on the same height, over one another.
    const float climb = (tone.min.y - shaped.lines[0].baseline) - naive[2].min.y;
    EXPECT_GT(climb, size * 0.08f) << "tone mark raised by " << climb << " px";
    EXPECT_GT(tone.min.y, vowel.min.y + size * 0.05f);
}

TEST_F(ShapedTextTest, HindiJoinsConjunctsAndPutsTheIVowelFirst) {
    // "hindi": ha + i sign, then na + virama + da + ii sign (a conjunct).
    const std::string word = "\u0939\u093F\u0928\u094D\u0926\u0940";
    std::vector<TextCluster> clusters;
    std::vector<ShapedGlyph> glyphs;
    font->Shape(word, clusters, glyphs);
    ASSERT_EQ(clusters.size(), 2u) << "two syllables";
    EXPECT_EQ(clusters[0].first, U'\u0939');
    EXPECT_EQ(clusters[0].last, U'\u093F');
    EXPECT_EQ(clusters[1].first, U'\u0928');
    EXPECT_EQ(clusters[1].last, U'\u0940');

    const float size = 48;
    const TextLayout shaped = font->Layout(word, size);
    const std::vector<PlacedGlyph> naive = PerCharacter(word, size);
    // The virama disappears into a half form: fewer glyphs than characters.
    EXPECT_LT(shaped.glyphs.size(), naive.size());
    // The i sign is written before the consonant it follows in the text:
    // the leftmost glyph is not ha's.
    const Glyph& ha = font->GetGlyph(U'\u0939');
    ASSERT_FALSE(shaped.glyphs.empty());
    EXPECT_FALSE(shaped.glyphs[0].uvMin == ha.uvMin);
    EXPECT_TRUE(naive[0].uvMin == ha.uvMin);
    // Latin and CJK beside it keep their glyphs one per character.
    const TextLayout mixed = font->Layout("Lv 5 \u0939\u093F \u661F", size);
    EXPECT_EQ(mixed.glyphs.size(), 2u + 1u + 2u + 1u);
}

TEST_F(ShapedTextTest, ThaiWithoutSpacesWrapsBetweenSyllables) {
    const std::string text =
        "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E44\u0E21\u0E48\u0E21\u0E35"
        "\u0E0A\u0E48\u0E2D\u0E07\u0E27\u0E48\u0E32\u0E07\u0E23\u0E30\u0E2B\u0E27"
        "\u0E48\u0E32\u0E07\u0E04\u0E33\u0E40\u0E25\u0E22\u0E2A\u0E31\u0E01\u0E19"
        "\u0E34\u0E14\u0E40\u0E14\u0E35\u0E22\u0E27";
    const float size = 32, maxWidth = 150;
    const TextLayout whole = font->Layout(text, size);
    TextLayoutOptions wrap;
    wrap.maxWidth = maxWidth;
    const TextLayout lines = font->Layout(text, size, wrap);
    ASSERT_GE(lines.lines.size(), 3u);
    EXPECT_EQ(lines.glyphs.size(), whole.glyphs.size()) << "wrapping loses no glyph";
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const TextLine& l = lines.lines[i];
        ASSERT_GT(l.glyphCount, 0u);
        EXPECT_LE(l.width, maxWidth + 0.5f) << "line " << i;
        // A line starts with a cluster's base, never with a vowel that
        // follows one; it never ends on a vowel that leads one.
        const char32_t first = lines.glyphs[l.firstGlyph].character;
        const char32_t last = lines.glyphs[l.firstGlyph + l.glyphCount - 1].character;
        for (char32_t following : {U'\u0E30', U'\u0E32', U'\u0E33', U'\u0E46'})
            EXPECT_NE(first, following) << "line " << i;
        EXPECT_FALSE(last >= 0xE40 && last <= 0x0E44) << "line " << i;
    }
}

TEST(LineBreakRules, ThaiBreaksBetweenSyllablesKoreanAndHindiAtSpaces) {
    struct Case {
        char32_t before, after, afterLast;
        bool allowed;
    };
    const Case cases[] = {
        {U'\u0E22', U'\u0E44', U'\u0E44', true},   // ...y | ai...: a new syllable
        {U'\u0E48', U'\u0E21', U'\u0E35', true},   // after a tone mark's cluster
        {U'\u0E44', U'\u0E17', U'\u0E17', false},  // a leading vowel keeps its consonant
        {U'\u0E29', U'\u0E32', U'\u0E32', false},  // sara aa follows its consonant
        {U'\u0E04', U'\u0E33', U'\u0E33', false},  // so does sara am
        {U'\u0E19', U'\u0E15', U'\u0E4C', false},  // a silenced consonant ends the syllable
        {U'\u0E01', U'\u0E46', U'\u0E46', false},  // the repetition mark
        {U'\u0E01', U'A', U'A', false},            // Thai then Latin: as Latin
        {U' ', U'\u0E01', U'\u0E01', true},
        {U'\u0928', U'\u0964', U'\u0964', false},  // never before a danda
        {U'\u0940', U'\u0915', U'\u0915', false},  // Hindi breaks at spaces
        {U'\uD574', U'\uC81C', U'\uC81C', false},  // Korean keeps a word whole
        {U' ', U'\uD574', U'\uD574', true},        // and breaks at its spaces
        {U'\uD574', U'\u4E2D', U'\u4E2D', true},   // beside an ideograph as CJK
        {U'\u4E2D', U'\u6587', U'\u6587', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakAllowed(c.before, c.after, c.afterLast), c.allowed)
            << std::hex << static_cast<std::uint32_t>(c.before) << " | "
            << static_cast<std::uint32_t>(c.after);
}

}  // namespace
}  // namespace ph
