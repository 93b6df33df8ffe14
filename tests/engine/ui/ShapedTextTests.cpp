// UI texts in the scripts whose glyphs combine, headless: the UI's fonts have
// the Thai and Devanagari faces behind the CJK one, a rich-text run is shaped
// as the renderer's text is (marks stack, conjuncts join), and a Thai
// sentence, which has no spaces, wraps in its rectangle between syllables.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"
#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

class UiShapedTextTest : public UiTextFixture {};

TEST_F(UiShapedTextTest, ARunIsShapedAsTheRenderersTextIs) {
    // A coloured Thai syllable with two stacked marks, then Hindi "hindi".
    const std::string thai = "\u0E17\u0E35\u0E48", hindi = "\u0939\u093F\u0928\u094D\u0926\u0940";
    Text* t = MakeText("<color=red>" + thai + "</color> " + hindi, {900, 200});
    const UiMesh m = Mesh(*t);
    const TextLayout direct = UiAssets::DefaultFont()->Layout(thai + " " + hindi, 40);
    ASSERT_EQ(m.glyphs.size(), direct.glyphs.size());
    // Three Thai glyphs over one advance: both marks lie over the consonant.
    ASSERT_GE(m.glyphs.size(), 3u);
    for (int i = 1; i < 3; ++i) {
        EXPECT_LT(m.glyphs[i].min.x, m.glyphs[0].max.x);
        EXPECT_GT(m.glyphs[i].min.y, m.glyphs[0].min.y);
        EXPECT_EQ(m.glyphs[i].color, m.glyphs[0].color) << "the tag colours the whole cluster";
    }
    EXPECT_GT(m.glyphs[2].min.y, m.glyphs[1].min.y) << "the tone mark above the vowel";
    // Glyph for glyph where the renderer's own layout puts them.
    for (std::size_t i = 0; i < m.glyphs.size(); ++i) {
        EXPECT_NEAR(m.glyphs[i].max.x - m.glyphs[i].min.x,
                    direct.glyphs[i].max.x - direct.glyphs[i].min.x, 0.01f);
        EXPECT_NEAR(m.glyphs[i].min.x - m.glyphs[0].min.x,
                    direct.glyphs[i].min.x - direct.glyphs[0].min.x, 0.01f);
    }
}

TEST_F(UiShapedTextTest, ThaiWrapsInItsRectangleBetweenSyllables) {
    const std::string sentence =
        "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E44\u0E21\u0E48\u0E21\u0E35\u0E0A\u0E48"
        "\u0E2D\u0E07\u0E27\u0E48\u0E32\u0E07\u0E23\u0E30\u0E2B\u0E27\u0E48\u0E32\u0E07\u0E04"
        "\u0E33";
    Text* wide = MakeText(sentence, {2000, 100}, 32);
    ASSERT_EQ(wide->LineCount(), 1);
    Text* t = MakeText(sentence, {160, 600}, 32);
    EXPECT_GE(t->LineCount(), 3);
    const UiMesh m = Mesh(*t);
    EXPECT_EQ(m.glyphs.size(), Mesh(*wide).glyphs.size()) << "wrapping loses no glyph";
    const Rect r = t->GetRectTransform().GetRect();
    for (const UiGlyph& g : m.glyphs) {
        // Within the rectangle, give or take the distance field's margin.
        EXPECT_GE(g.min.x, r.x - 8);
        EXPECT_LE(g.max.x, r.x + r.width + 8);
    }
}

}  // namespace
}  // namespace ph::testing
