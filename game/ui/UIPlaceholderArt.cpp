#include "game/ui/UIPlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAssets.h"

namespace {

// A shape as a signed distance in pixels (negative inside) at a pixel centre.
using Shape = std::function<float(float x, float y)>;

struct Rgb {
    float r, g, b;
};

Rgb Hex(unsigned value) {
    return {static_cast<float>((value >> 16) & 0xff) / 255.0f,
            static_cast<float>((value >> 8) & 0xff) / 255.0f,
            static_cast<float>(value & 0xff) / 255.0f};
}

float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::abs(x - cx) - (hw - radius);
    const float qy = std::abs(y - cy) - (hh - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

// Signed distance to a closed polygon (even-odd inside test).
float Polygon(float x, float y, const std::vector<std::array<float, 2>>& p) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ax = p[j][0], ay = p[j][1], bx = p[i][0], by = p[i][1];
        const float ex = bx - ax, ey = by - ay;
        const float t =
            std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - ax - ex * t, y - ay - ey * t));
        if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<std::array<float, 2>> Star(float cx, float cy, float outer, float inner) {
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    return points;
}

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// One layer of a picture: a shape filled with a colour over what lies below.
struct Layer {
    Shape shape;
    Rgb color;
    float alpha = 1;
};

ph::Image Paint(int size, const std::vector<Layer>& layers) {
    ph::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Premultiplied while the layers are laid over each other.
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                const float c = Coverage(layer.shape(px, py)) * layer.alpha;
                r = layer.color.r * c + r * (1 - c);
                g = layer.color.g * c + g * (1 - c);
                b = layer.color.b * c + b * (1 - c);
                a = c + a * (1 - c);
            }
            const float inv = a > 0 ? 1 / a : 0;
            image.Set(x, y, ph::ToColor32(ph::Color(r * inv, g * inv, b * inv, a)));
        }
    return image;
}

void Register(const std::string& name, ph::Image image, float border = 0) {
    if (ph::UiAssets::FindSprite(name)) return;
    auto texture = ph::Texture::FromImage(name, std::move(image));
    auto sprite = ph::Sprite::FromTexture(texture);
    if (border > 0) sprite->SetBorder({border, border, border, border});
    ph::UiAssets::RegisterSprite(name, std::move(sprite));
}

// A round icon: a darker rim, the body, and an optional mark on top.
ph::Image RoundIcon(unsigned body, unsigned rim, std::vector<Layer> marks = {}) {
    std::vector<Layer> layers = {
        {[](float x, float y) { return Circle(x, y, 64, 64, 60); }, Hex(rim)},
        {[](float x, float y) { return Circle(x, y, 64, 64, 50); }, Hex(body)}};
    layers.insert(layers.end(), marks.begin(), marks.end());
    return Paint(128, layers);
}

ph::Image StarIcon(unsigned body, unsigned rim) {
    const auto outer = Star(64, 68, 62, 28);
    const auto inner = Star(64, 68, 50, 22);
    return Paint(128, {{[outer](float x, float y) { return Polygon(x, y, outer); }, Hex(rim)},
                       {[inner](float x, float y) { return Polygon(x, y, inner); }, Hex(body)}});
}

ph::Image Block(unsigned body, unsigned rim, float radius) {
    return Paint(
        128,
        {{[radius](float x, float y) { return RoundRect(x, y, 64, 64, 62, 62, radius); }, Hex(rim)},
         {[radius](float x, float y) {
              return RoundRect(x, y, 64, 64, 54, 54, std::max(radius - 8, 4.0f));
          },
          Hex(body)}});
}

}  // namespace

void RegisterUIPlaceholderArt() {
    const Rgb white{1, 1, 1};
    // Panels: radius 40 px, nine-sliced 48 px in from each edge.
    Register(
        "ui/panel",
        Paint(128, {{[](float x, float y) { return RoundRect(x, y, 64, 64, 63, 63, 40); }, white}}),
        48);
    // Buttons: radius 32 px with a slightly darker lip along the bottom.
    Register(
        "ui/button",
        Paint(128, {{[](float x, float y) { return RoundRect(x, y, 64, 64, 63, 63, 32); },
                     Hex(0xD2D2D2)},
                    {[](float x, float y) { return RoundRect(x, y, 64, 58, 63, 57, 32); }, white}}),
        44);
    Register("ui/circle",
             Paint(128, {{[](float x, float y) { return Circle(x, y, 64, 64, 63); }, white}}));
    // A soft shadow: coverage falls off over 24 px outside a rounded box.
    Register("ui/shadow",
             Paint(160, {{[](float x, float y) {
                              return (RoundRect(x, y, 80, 80, 56, 56, 40) + 0.5f) / 24.0f - 0.5f;
                          },
                          {0, 0, 0}}}),
             64);

    Register("icons/star", StarIcon(0xFFC83D, 0xE0A21B));
    Register("icons/starGrey", StarIcon(0xD5DAE1, 0xAEB5BF));
    Register(
        "icons/coin",
        RoundIcon(0xFFC83D, 0xE0A21B,
                  {{[](float x, float y) { return Circle(x, y, 64, 64, 30); }, Hex(0xFFDB70)}}));
    Register("icons/remind",
             RoundIcon(0xFFE066, 0xE0B800,
                       {{[](float x, float y) { return RoundRect(x, y, 64, 92, 16, 10, 4); },
                         Hex(0x8A94A3)},
                        {[](float x, float y) { return Circle(x, y, 64, 54, 22); }, white}}));
    // A snowflake: three bars through the centre, 60 degrees apart.
    std::vector<Layer> flake;
    for (int i = 0; i < 3; ++i) {
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 3.0f);
        const float dx = std::cos(a), dy = std::sin(a);
        const std::vector<std::array<float, 2>> bar = {
            {64 + dx * 36 - dy * 5, 64 + dy * 36 + dx * 5},
            {64 + dx * 36 + dy * 5, 64 + dy * 36 - dx * 5},
            {64 - dx * 36 + dy * 5, 64 - dy * 36 - dx * 5},
            {64 - dx * 36 - dy * 5, 64 - dy * 36 + dx * 5}};
        flake.push_back({[bar](float x, float y) { return Polygon(x, y, bar); }, white});
    }
    Register("icons/freeze", RoundIcon(0x8FD3FF, 0x4BA3E3, flake));
    const std::vector<std::array<float, 2>> bolt = {{70, 22},  {40, 70}, {60, 70},
                                                    {54, 106}, {88, 54}, {67, 54}};
    Register("icons/strength",
             RoundIcon(0xFF9F43, 0xE07B12,
                       {{[bolt](float x, float y) { return Polygon(x, y, bolt); }, white}}));
    Register("icons/cash", Block(0x5CC86A, 0x3E9E4C, 20));
    Register("icons/kakao", Block(0xFEE500, 0xD9C200, 28));
    Register("icons/naver", Block(0x03C75A, 0x02A04A, 28));
    Register("chest/levelCap", Block(0xE07B3C, 0xA0522D, 24));
    Register("chest/levelBox", Block(0xF29A52, 0xA0522D, 18));
    Register("chest/levelBorder", Block(0xFFD8A8, 0xA0522D, 30));
    Register("chest/starCap", Block(0x8E5BD9, 0xE0A21B, 24));
    Register("chest/starBox", Block(0xA879F0, 0xE0A21B, 18));
    Register("chest/starBorder", Block(0xE6D4FF, 0xE0A21B, 30));
}
