/*
 * Paints the burst's images in code and plays them once on a sprite renderer. BurstSprites keeps
 * one finished set per image count, which bursts of that count share, so the tint is set on the
 * renderer and not painted in. ReadFields or Start picks the set, Start shows the first image, and
 * Update moves on by the frame time until the images run out and the node is destroyed.
 */
#include "game/core/Boom.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

constexpr float Pi = 3.14159265358979323846f;
// Pixels of one burst image; at 100 pixels per unit it is 2.56 units wide.
constexpr int BurstSize = 256;
constexpr int RayCount = 10;

// One image of the burst at phase t (0 first, 1 last): a white-hot core that
// fades as a ring of soft rays grows out of it. White, so the renderer's
// colour tints it.
ph::Image PaintBurst(float t) {
    ph::Image image(BurstSize, BurstSize, ph::Color32{255, 255, 255, 0});
    const float ring = 0.25f + 0.6f * t;             // radius of the ring, 0..1
    const float ringWidth = 0.16f * (1 - 0.5f * t);  // its soft half-width
    const float core = 0.45f * (1 - t);              // radius of the core
    // From t = 0 to t = 1 the ring radius goes from 0.25 to 0.85, its half-width from 0.16 to
    // 0.08, the core from 0.45 to 0 and this fade from 1 to 0. The last image is therefore fully
    // transparent, and the ring's outer edge, at most 0.93, stays inside the image.
    const float fade = 1 - t * t;
    for (int y = 0; y < BurstSize; ++y) {
        for (int x = 0; x < BurstSize; ++x) {
            // Samples at pixel centres, so u runs evenly from about -0.996 to 0.996 and the burst
            // is centred.
            const float u = (static_cast<float>(x) + 0.5f) / BurstSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / BurstSize * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float angle = std::atan2(v, u);
            // Swings between 0.1 and 1, so the ring never breaks up fully between rays. RayCount
            // must be whole, or a seam shows where atan2 jumps from Pi to -Pi.
            const float rays = 0.55f + 0.45f * std::cos(angle * RayCount);
            const float ringLight =
                std::max(0.0f, 1 - std::abs(r - ring) / ringWidth) * rays * fade;
            // The test avoids dividing by zero in the last image, where the core radius is 0.
            const float coreLight = core > 0 ? std::max(0.0f, 1 - r / core) : 0;
            // Squaring softens the core's edge: a light of 0.5 becomes 0.25. Ring and core may add
            // up to more than 1, so the sum is clamped before it is turned into a byte.
            const float alpha = std::clamp(ringLight + coreLight * coreLight, 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255 + 0.5f)});
        }
    }
    return image;
}

}  // namespace

const std::vector<std::shared_ptr<ph::Sprite>>& Boom::BurstSprites(int count) {
    static std::map<int, std::vector<std::shared_ptr<ph::Sprite>>> made;
    // Clamped before the lookup, so 0 and negative counts share the set for 1.
    count = std::max(1, count);
    auto& frames = made[count];
    if (frames.empty()) {
        for (int i = 0; i < count; ++i) {
            // Six images get the phases 0, 0.2, 0.4, 0.6, 0.8 and 1. A single image gets 0, which
            // avoids a division by zero and shows the bright first phase.
            const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
            auto texture = ph::Texture::FromImage("Boom" + std::to_string(i), PaintBurst(t));
            texture->SetMipmaps(true);
            frames.push_back(ph::Sprite::FromTexture(std::move(texture)));
        }
    }
    return frames;
}

ph::Result<void> Boom::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("interval", interval); !r) return r;
    int frameCount = 6;
    if (auto r = fields.Read("frameCount", frameCount); !r) return r;
    if (frameCount < 1) return ph::Fail("field 'frameCount': expected at least 1");
    ph::Color color{1, 0.92f, 0.6f, 1};
    if (auto r = fields.Read("color", color); !r) return r;
    sprites = BurstSprites(frameCount);
    spriteRenderer = GetNode()->GetComponentInChildren<ph::SpriteRenderer>(true);
    if (spriteRenderer) spriteRenderer->SetColor(color);
    return {};
}

void Boom::Start() {
    if (!spriteRenderer)
        spriteRenderer = GetNode()->GetComponentInChildren<ph::SpriteRenderer>(true);
    if (sprites.empty()) sprites = BurstSprites(6);
    spriteIndex = 0;
    spendTime = 0;
    Show();
}

void Boom::Update() {
    spendTime += ph::Time::DeltaTime();
    if (spendTime >= interval) {
        ++spriteIndex;
        // Time beyond the interval is dropped, so an Update moves on by one image at most: a frame
        // of 0.2 s at an interval of 0.05 s still advances one image, not four.
        spendTime = 0;
    }
    if (spriteIndex >= static_cast<std::int32_t>(sprites.size())) {
        GetNode()->GetScene().Destroy(GetNode());
        return;
    }
    Show();
}

void Boom::Show() {
    if (spriteRenderer && spriteIndex < static_cast<std::int32_t>(sprites.size()))
        spriteRenderer->SetSprite(sprites[static_cast<std::size_t>(spriteIndex)]);
}
