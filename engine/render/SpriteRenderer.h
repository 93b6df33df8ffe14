// SpriteRenderer: draws a sprite as a flat picture in its node's local xy
// plane, centred on the sprite's pivot, with a colour multiplied in. Sprites
// are drawn after the opaque things, by sorting order and then from far to
// near, blended over what is behind. A sprite node facing Pairheap's
// top-down camera has the camera's rotation (Euler 90, 0, 0).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace ph {

class SpriteRenderer : public Component {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    // Higher orders draw later, on top.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Additive sprites brighten what is behind (flashes).
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_{};
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;
    BlendMode blend_ = BlendMode::Transparent;
};

}  // namespace ph
