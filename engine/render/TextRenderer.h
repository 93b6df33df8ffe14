// TextRenderer: text in the scene, in its node's local xy plane (like a
// sprite), measured in world units: a label on a 3D object, a floating
// "+3". Drawn after the opaque things with the sprites, by sorting order.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace ph {

class TextRenderer : public Component {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    // Height of an em in world units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float worldUnits);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // An outline of `width` world units around the letters; a clear colour
    // draws none.
    const Color& OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& c, float width) {
        outlineColor_ = c;
        outlineWidth_ = width;
    }
    // Line breaking (maxWidth in world units) and alignment.
    const TextLayoutOptions& LayoutOptions() const { return options_; }
    void SetLayoutOptions(const TextLayoutOptions& options);
    // The point of the text block placed at the node: 0..1 from its
    // bottom-left corner; the centre by default.
    Vec2 Anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor) { anchor_ = anchor; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The laid-out text in world units (x right, y up, origin at the block's
    // top-left), redone only after a change. Empty without a font.
    const TextLayout& GetLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 0.5f;
    Color color_{};
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
    TextLayoutOptions options_;
    Vec2 anchor_{0.5f, 0.5f};
    int sortingOrder_ = 0;
    TextLayout layout_;
    bool dirty_ = true;
};

}  // namespace ph
