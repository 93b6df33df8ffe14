// Text: a block of UTF-8 text drawn in a rectangle: font, size (canvas
// units per em), colour, nine-way alignment, wrapping or overflow, line
// spacing, best fit (the largest size between two bounds that fits), rich
// text markup (see RichText.h: <size=N>, <color=...>), an outline and a
// shadow. The default font is the game's text face (Noto Sans CJK SC,
// which covers Latin, Cyrillic, Greek, Chinese, Japanese and Korean); see
// UiAssets for named fonts. Layout is redone only after something changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace ph {

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // The font; null uses UiAssets::DefaultFont().
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    // Canvas units per em.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrap HorizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrap wrap);
    VerticalWrap VerticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrap wrap);
    // Multiplies the font's line height.
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    // Best fit: the size shrinks (down to min) or grows (up to max) to the
    // largest that fits the rectangle.
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool on, float minSize = 10, float maxSize = 40);
    // Outline around the letters and a shadow below them, in canvas units;
    // a clear colour draws none.
    void SetOutline(const Color& color, float width);
    void SetShadow(const Color& color, Vec2 offset);

    // The size used by the last layout (best fit may change it).
    float ResolvedFontSize();
    // Width of the text on one line, and the height of the block wrapped to
    // the current width: the preferred size.
    float PreferredWidth() override;
    float PreferredHeight() override;
    void SetNativeSize() override;
    // Number of lines in the last layout.
    int LineCount();
    // Where the text ends (after its last character), in node space: the
    // caret of an input field. The bottom and top of that line as y.
    Vec2 EndOfText(float& lineBottom, float& lineTop);

    std::shared_ptr<Texture> MainTexture() const override;
    Font* GlyphFont() const override;
    void GlyphStyle(Color& outline, float& outlineWidth, Color& shadow,
                    Vec2& shadowOffset) const override;
    void PopulateMesh(UiMesh& mesh, const Color& multiply) override;

protected:
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    struct LaidGlyph;
    struct Layout;
    Font* ResolveFont() const;
    const Layout& GetLayout();
    Layout Build(float size, float maxWidth);

    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrap horizontal_ = HorizontalWrap::Wrap;
    VerticalWrap vertical_ = VerticalWrap::Truncate;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool bestFit_ = false;
    float minSize_ = 10, maxSize_ = 40;
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
    Color shadowColor_{0, 0, 0, 0};
    Vec2 shadowOffset_{0, 0};

    std::shared_ptr<Layout> layout_;
    Vec2 layoutFor_{-1, -1};  // the rectangle size the layout was made for
    bool dirty_ = true;
    // Preferred sizes are asked for every layout rebuild; they are kept
    // until the text changes (the height also until the width does).
    std::uint64_t version_ = 1;
    std::uint64_t widthFor_ = 0, heightFor_ = 0;
    float preferredWidth_ = 0, preferredHeight_ = 0, heightWidth_ = -1;
};

}  // namespace ph
