// Sprite: a picture cut from a texture (an atlas page, or a whole texture),
// with the point it is placed by (pivot) and its size in world units.
// Pictures are 100 pixels per world unit by default, the game's ratio of
// window pixels to scene units.
#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderTypes.h"

namespace ph {

class Sprite {
public:
    // A sprite of `rect` (pixels, x and y from the texture's top-left corner)
    // of `texture`; `pivot` from the picture's bottom-left, 0..1.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture,
                                          const Rect& rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100);

    Sprite(std::string name, std::shared_ptr<Texture> texture, const Rect& rect, Vec2 pivot,
           float pixelsPerUnit);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // The picture's rectangle on its texture, in pixels from the top-left.
    const Rect& PixelRect() const { return rect_; }
    // Texture coordinates of the picture's top-left and bottom-right corners.
    Vec2 UvTopLeft() const { return uvMin_; }
    Vec2 UvBottomRight() const { return uvMax_; }
    Vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Width and height in world units.
    Vec2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Borders for nine-slice drawing in pixels: left, bottom, right, top.
    const Vec4& Border() const { return border_; }
    void SetBorder(const Vec4& border) { border_ = border; }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 uvMin_, uvMax_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    Vec4 border_{0};
};

}  // namespace ph
