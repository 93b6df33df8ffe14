// Small types shared across the renderer: enums, plain value structs and
// forward declarations, so most files include little.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace ph {

class Camera;
class Font;
class Image;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Sprite;
class SpriteRenderer;
class TextRenderer;
class Texture;

// How a material's pixels combine with what is already drawn.
enum class BlendMode : std::uint8_t {
    Opaque,       // writes depth, no blending
    Transparent,  // alpha blending, drawn after opaque things, back to front
    Additive,     // adds light (sparkles, flashes), drawn with the transparent ones
};

// Texel formats the renderer uploads.
enum class TextureFormat : std::uint8_t { Rgba8, R8 };
enum class TextureFilter : std::uint8_t { Nearest, Linear };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };

// The two GLSL dialects every shader is written for: one source, a small
// prelude per profile.
enum class ShaderProfile : std::uint8_t {
    Desktop33,  // OpenGL 3.3 core: "#version 330 core"
    Es30,       // OpenGL ES 3.0: "#version 300 es" with precision statements
};

// What a camera clears before it draws.
enum class CameraClear : std::uint8_t { Color, DepthOnly, Nothing };

// Horizontal alignment of text lines.
enum class TextAlign : std::uint8_t { Left, Center, Right };

// An 8-bit-per-channel colour, the form vertices and images store.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

// The nearest 8-bit colour, channels clamped to 0..1 first.
inline Color32 ToColor32(const Color& c) {
    auto q = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
inline Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// A colour from "#RRGGBB" style numbers: 0xFFC83D.
inline Color ColorFromHex(std::uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// A half line: where it starts and the unit direction it goes.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box; empty (min above max) until something is added.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool Empty() const { return min.x > max.x; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return Empty() ? Vec3(0) : max - min; }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.Empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    // The box around this one after `m` (every corner transformed).
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace ph
