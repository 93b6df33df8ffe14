// Texts laid out with the game's face, headless: size tags change the
// glyphs' size, colour tags their colour, wrapping and alignment place the
// lines in the rectangle, best fit shrinks a long text, and every script the
// game ships (Latin, Cyrillic, CJK, Hangul) comes out as glyphs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"
#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

class UiTextTest : public UiTextFixture {
protected:
    static float Height(const UiGlyph& g) { return g.max.y - g.min.y; }
};

TEST_F(UiTextTest, SizeAndColourTagsReachTheGlyphs) {
    Text* t = MakeText("H<size=80>H</size><color=#FF0000>H</color>", {600, 200});
    t->SetColor({1, 1, 1, 1});
    const UiMesh m = Mesh(*t);
    ASSERT_EQ(m.glyphs.size(), 3u);
    EXPECT_NEAR(Height(m.glyphs[1]) / Height(m.glyphs[0]), 2.0f, 0.05f);
    EXPECT_NEAR(Height(m.glyphs[2]), Height(m.glyphs[0]), 0.01f);
    EXPECT_EQ(m.glyphs[0].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(m.glyphs[2].color, (Color32{255, 0, 0, 255}));
    // The big glyph sits on the same baseline: both bottoms match once the
    // distance field's margin (which grows with the size) is taken off.
    const float spread = static_cast<float>(UiAssets::DefaultFont()->Options().spread);
    const float glyphSize = static_cast<float>(UiAssets::DefaultFont()->Options().glyphSize);
    EXPECT_NEAR(m.glyphs[1].min.y + spread * 80 / glyphSize,
                m.glyphs[0].min.y + spread * 40 / glyphSize, 1.0f);
}

TEST_F(UiTextTest, EveryScriptOfTheGameMakesGlyphs) {
    const char* samples[] = {"Level", "Уровень", "关卡", "レベル", "레벨", "Nível"};
    for (const char* s : samples) {
        Text* t = MakeText(s, {800, 200});
        const UiMesh m = Mesh(*t);
        std::size_t chars = 0;
        for (std::size_t i = 0; s[i]; ++i)
            chars += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        EXPECT_EQ(m.glyphs.size(), chars) << s;
        for (const UiGlyph& g : m.glyphs) EXPECT_GT(Height(g), 5) << s;
    }
}

TEST_F(UiTextTest, WrappingAlignmentAndTruncation) {
    Text* t = MakeText("one two three four five six seven", {300, 400});
    t->SetAlignment(TextAnchor::MiddleCenter);
    const Rect r = t->GetRectTransform().GetRect();
    EXPECT_GT(t->LineCount(), 2);
    UiMesh m = Mesh(*t);
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (const UiGlyph& g : m.glyphs) {
        lo = std::min(lo, g.min.y);
        hi = std::max(hi, g.max.y);
        left = std::min(left, g.min.x);
        right = std::max(right, g.max.x);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, r.y + r.height * 0.5f, 25) << "centred within half a line";
    EXPECT_GE(left, r.x - 1);
    EXPECT_LE(right, r.x + r.width + 1) << "wrapped inside the width";
    EXPECT_NEAR((left + right) * 0.5f, r.x + r.width * 0.5f, 25) << "centred across";

    // Too short a box drops the lines that do not fit, keeping the first.
    t->GetRectTransform().SetSizeDelta({300, 60});
    m = Mesh(*t);
    EXPECT_EQ(t->LineCount(), 1);
    EXPECT_GT(m.glyphs.size(), 0u);
    EXPECT_LT(m.glyphs.size(), 15u);
    for (const UiGlyph& g : m.glyphs) EXPECT_GT(g.max.y, -30 - 10) << "inside the short box";
    t->SetVerticalOverflow(VerticalWrap::Overflow);
    EXPECT_GT(Mesh(*t).glyphs.size(), 20u);
}

TEST_F(UiTextTest, OneLineSitsInTheMiddleAndIsOneLineHigh) {
    // Capitals centre on the rectangle's middle, within a tenth of the size
    // (the face's ascender and descender are not quite even about them).
    const float size = 60;
    Text* t = MakeText("HHH", {600, 300}, size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    const Rect r = t->GetRectTransform().GetRect();
    const UiMesh m = Mesh(*t);
    ASSERT_EQ(m.glyphs.size(), 3u);
    const float spread = static_cast<float>(UiAssets::DefaultFont()->Options().spread) * size /
                         static_cast<float>(UiAssets::DefaultFont()->Options().glyphSize);
    const float inkMiddle = (m.glyphs[0].min.y + m.glyphs[0].max.y) * 0.5f;
    const float inkHeight = Height(m.glyphs[0]) - 2 * spread;
    EXPECT_NEAR(inkMiddle, r.y + r.height * 0.5f, size * 0.1f);
    EXPECT_GT(inkHeight, size * 0.6f);
    // One line is as high as the face's ascender and descender span.
    Font* font = UiAssets::DefaultFont().get();
    EXPECT_NEAR(t->PreferredHeight(), font->Ascender(size) - font->Descender(size), 1.0f);
    // Best fit keeps the size when one line fits the height exactly.
    t->GetRectTransform().SetSizeDelta({600, font->Ascender(size) - font->Descender(size) + 1});
    t->SetBestFit(true, 10, size);
    EXPECT_FLOAT_EQ(t->ResolvedFontSize(), size);
}

TEST_F(UiTextTest, PreferredSizeAndBestFit) {
    Text* t = MakeText("Withdraw", {1000, 100}, 40);
    const float w = t->PreferredWidth();
    t->SetText("Withdraw Withdraw");
    EXPECT_GT(t->PreferredWidth(), w * 1.9f);
    t->SetText("A long Portuguese label that cannot fit at its size");
    t->GetRectTransform().SetSizeDelta({300, 80});
    t->SetBestFit(true, 10, 60);
    const float fitted = t->ResolvedFontSize();
    EXPECT_LT(fitted, 30);
    EXPECT_GE(fitted, 10);
    t->GetRectTransform().SetSizeDelta({3000, 80});
    EXPECT_GT(t->ResolvedFontSize(), fitted) << "a wider box lets it grow again";
}

TEST_F(UiTextTest, TheEndOfTheTextIsWhereACaretGoes) {
    Text* t = MakeText("ab", {600, 100});
    float bottom = 0, top = 0;
    const Vec2 endTwo = t->EndOfText(bottom, top);
    t->SetText("abc");
    const Vec2 endThree = t->EndOfText(bottom, top);
    EXPECT_GT(endThree.x, endTwo.x + 5);
    EXPECT_GT(top - bottom, 30);
}

}  // namespace
}  // namespace ph::testing
