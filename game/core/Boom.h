// Boom: the frame-by-frame sprite burst shown where a pair merges. Each image
// stays for `interval` seconds of scaled time; after the last one the burst
// destroys its own node.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class SpriteRenderer;
}  // namespace ph

// Prefab type "Boom", on a node with a SpriteRenderer. Authored fields:
// "interval" (seconds per image, 0.05), "frameCount" (how many images of the
// game's drawn burst it plays, 6) and "color" (the burst's tint).
class Boom : public OptimizedComponent {
public:
    // The renderer the images are shown on; the one on the node unless set.
    ph::SpriteRenderer* spriteRenderer = nullptr;
    // The images, in order.
    std::vector<std::shared_ptr<ph::Sprite>> sprites;
    // Seconds each image is shown.
    float interval = 0.05f;
    // The image shown now, from 0, and the seconds it has been shown.
    std::int32_t spriteIndex = 0;
    float spendTime = 0;

    // The game's burst, drawn once per image count and shared: a bright
    // flash that grows into a ring of rays and fades, `count` images.
    static const std::vector<std::shared_ptr<ph::Sprite>>& BurstSprites(int count);

protected:
    void Start() override;
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    void Show();
};
