#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Math.h"

#include "engine/render/Texture.h"

namespace ph {

namespace {
constexpr float Pi = 3.14159265358979323846f;

// A texture painted texel by texel: `paint` gets the texel centre in -1..1
// from the centre (y up) and gives grey level and alpha.
std::shared_ptr<Texture> Paint(const char* name, int size,
                               const std::function<Vec2(float, float)>& paint) {
    Image image(size, size, Color32{255, 255, 255, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2;
            const Vec2 ga = glm::clamp(paint(u, v), Vec2(0), Vec2(1));
            const auto grey = static_cast<std::uint8_t>(ga.x * 255 + 0.5f);
            image.Set(x, y, {grey, grey, grey, static_cast<std::uint8_t>(ga.y * 255 + 0.5f)});
        }
    }
    auto t = Texture::FromImage(name, std::move(image));
    t->SetMipmaps(true);
    return t;
}

// Signed distance (negative inside) to a five-pointed star of outer radius
// `outer` and inner radius `inner`, pointing up: fold the point into the
// first half-spike by symmetry and measure to that spike's edge.
float StarDistance(float x, float y, float outer, float inner) {
    const float sector = 2 * Pi / 5;
    float a = std::atan2(x, y);  // from the up axis
    a = std::fmod(std::fabs(a), sector);
    if (a > sector / 2) a = sector - a;
    const float r = std::sqrt(x * x + y * y);
    const Vec2 p{r * std::sin(a), r * std::cos(a)};
    const Vec2 tip{0, outer};
    const Vec2 valley{inner * std::sin(sector / 2), inner * std::cos(sector / 2)};
    const Vec2 e = valley - tip;
    const float t = std::clamp(glm::dot(p - tip, e) / glm::dot(e, e), 0.0f, 1.0f);
    const float d = glm::length(p - (tip + e * t));
    // Inside when on the centre's side of the edge line.
    const float side = e.x * (p.y - tip.y) - e.y * (p.x - tip.x);
    return side < 0 ? -d : d;
}
}  // namespace

const std::shared_ptr<Texture>& SoftDotTexture() {
    static const std::shared_ptr<Texture> t = Paint("SoftDot", 64, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float f = std::max(0.0f, 1 - r);
        return Vec2(1, f * f);
    });
    return t;
}

const std::shared_ptr<Texture>& StarTexture() {
    static const std::shared_ptr<Texture> t = Paint("Star", 128, [](float u, float v) {
        const float d = StarDistance(u, v + 0.05f, 0.86f, 0.42f);
        const float edge = 2.0f / 128.0f;
        const float body = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
        const float glow = 0.25f * std::exp(-std::max(d, 0.0f) * 18.0f);
        // A darker rim inside the edge, so the tinted star reads as a shape.
        const float rim = std::clamp((-d - 0.05f) / 0.04f, 0.0f, 1.0f);
        return Vec2(body > 0 ? 0.72f + 0.28f * rim : 1.0f, std::max(body, glow));
    });
    return t;
}

const std::shared_ptr<Texture>& SparkleTexture() {
    static const std::shared_ptr<Texture> t = Paint("Sparkle", 64, [](float u, float v) {
        const float r2 = u * u + v * v;
        const float rayX = std::exp(-v * v * 260.0f) * std::max(0.0f, 1 - std::fabs(u));
        const float rayY = std::exp(-u * u * 260.0f) * std::max(0.0f, 1 - std::fabs(v));
        const float core = std::exp(-r2 * 30.0f);
        return Vec2(1, std::min(1.0f, core + 0.9f * (rayX + rayY)));
    });
    return t;
}

}  // namespace ph
