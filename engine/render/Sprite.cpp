/*
 * Turns a pixel rectangle on a texture into texture coordinates once, in the constructor that both
 * factory functions end in.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/render/Texture.h"

namespace ph {

// A null texture becomes the white one, so the size reads below always have a texture. The floor
// on pixelsPerUnit keeps WorldSize from dividing by zero.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, const Rect& rect, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(texture ? std::move(texture) : Texture::White()),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(std::max(1e-3f, pixelsPerUnit)) {
    const auto w = static_cast<float>(texture_->Width()),
               h = static_cast<float>(texture_->Height());
    // Pixel 256 on a 1024-wide page becomes 0.25.
    uvMin_ = {rect_.x / w, rect_.y / h};
    uvMax_ = {(rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture,
                                       const Rect& rect, Vec2 pivot, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot,
                                    pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    const Rect whole{0, 0, static_cast<float>(texture->Width()),
                     static_cast<float>(texture->Height())};
    // Copied first, because the next line moves the texture away.
    std::string name = texture->Name();
    return Create(std::move(name), std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

}  // namespace ph
