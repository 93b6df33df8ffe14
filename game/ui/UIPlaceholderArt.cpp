/*
 * Builds sprites from code by describing each picture as a stack of signed-distance shapes with
 * colours. Paint samples that stack at every pixel centre, turns distances into smooth-edged
 * coverage and blends the layers from first to last into an image. RegisterUIPlaceholderArt pairs
 * sprite names with closures that call Paint, directly or through helpers such as RoundIcon and
 * Block, and Register hands them to ph::UiAssets as makers. A maker runs the closure, wraps the
 * image in a texture and sprite and sets the nine-slice border. Coordinates are pixels with y
 * growing downwards, so shape numbers are tied to the image size passed to Paint.
 */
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

// Reads 0xRRGGBB and ignores higher bits: 0xFFC83D gives 255/255, 200/255 and 61/255, about 1,
// 0.78 and 0.24.
Rgb Hex(unsigned value) {
    return {static_cast<float>((value >> 16) & 0xff) / 255.0f,
            static_cast<float>((value >> 8) & 0xff) / 255.0f,
            static_cast<float>(value & 0xff) / 255.0f};
}

// Here hw and hh are half-sizes, measured from the centre (cx, cy). The box is shrunk by the
// radius, the distance to that smaller box is taken, and the radius is subtracted again, which
// rounds the corners. With half-sizes 63 and radius 40, the centre gives -23 - 40 = -63, and the
// square corner 63 px out both ways gives hypot(40, 40) - 40, about 16.6, so it is outside.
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
    // j trails i by one and starts at the last point, so the closing edge is measured too and
    // callers need not repeat the first point. An empty list skips the loop and counts as far
    // outside.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ax = p[j][0], ay = p[j][1], bx = p[i][0], by = p[i][1];
        const float ex = bx - ax, ey = by - ay;
        // Projects the point onto the edge and clamps to its ends, giving the nearest point on the
        // segment. Neighbouring points must differ, as a zero-length edge would divide by zero.
        const float t =
            std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - ax - ex * t, y - ay - ey * t));
        // Counts the edges crossed by a ray towards larger x; an odd count means inside. A
        // horizontal edge fails the first test, so the division by (by - ay) is never reached with
        // zero.
        if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
    }
    return inside ? -best : best;
}

// Ten points 36 degrees apart alternate between the outer and inner radius, starting straight up.
// The sine is subtracted because y grows downwards: Star(64, 68, 62, 28) begins at (64, 6).
std::vector<std::array<float, 2>> Star(float cx, float cy, float outer, float inner) {
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    return points;
}

// A ramp one pixel wide centred on the outline: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives
// 0. The soft pictures rescale their distance so that a wider falloff fits this same range.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// One layer of a picture: a shape filled with a colour over what lies below.
struct Layer {
    Shape shape;
    Rgb color;
    float alpha = 1;
};

ph::Image Paint(int width, int height, const std::vector<Layer>& layers) {
    ph::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampling at the pixel centre keeps shapes centred on 64 symmetric in a 128 px image,
            // since 64 is the boundary between pixels 63 and 64.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Premultiplied while the layers are laid over each other.
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                const float c = Coverage(layer.shape(px, py)) * layer.alpha;
                // Each layer covers what lies below by its own coverage: white at c = 0.5 over
                // opaque black gives 0.5 grey, and alpha stays 0.5 + 1 * 0.5 = 1. Layer order
                // therefore matters wherever shapes overlap.
                r = layer.color.r * c + r * (1 - c);
                g = layer.color.g * c + g * (1 - c);
                b = layer.color.b * c + b * (1 - c);
                a = c + a * (1 - c);
            }
            // Divides the alpha back out, so an edge pixel of a lone white layer is stored as
            // white at half alpha rather than as grey. Where nothing was painted, the zero factor
            // avoids a division by zero and leaves clear black.
            const float inv = a > 0 ? 1 / a : 0;
            image.Set(x, y, ph::ToColor32(ph::Color(r * inv, g * inv, b * inv, a)));
        }
    return image;
}

ph::Image Paint(int size, const std::vector<Layer>& layers) {
    return Paint(size, size, layers);
}

// Registers the picture `paint` draws under `name`, drawn the first time a
// window asks for it: a game whose "ui" bundle has loaded never draws most of
// them. Nine-slice borders in pixels: left, bottom, right, top.
void Register(const std::string& name, std::function<ph::Image()> paint, ph::Vec4 border) {
    // A name already known keeps what it has, which is what makes repeated registration harmless.
    if (ph::UiAssets::Knows(name)) return;
    // The maker can run long after this call has returned, so it owns its name, closure and
    // border.
    ph::UiAssets::RegisterSpriteMaker(name, [name, paint = std::move(paint), border] {
        auto sprite = ph::Sprite::FromTexture(ph::Texture::FromImage(name, paint()));
        if (border != ph::Vec4(0)) sprite->SetBorder(border);
        return sprite;
    });
}

// Gives all four sides the same border; the default of 0 means SetBorder is not called. A braced
// list of four numbers selects the overload above instead.
void Register(const std::string& name, std::function<ph::Image()> paint, float border = 0) {
    Register(name, std::move(paint), ph::Vec4(border));
}

// A rounded block of `width` x `height` with a darker lip along its bottom,
// as the buttons and panels of the atlas have.
ph::Image LippedBlock(int width, int height, float radius, float lip, unsigned face,
                      unsigned edge) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The edge box is inset 2 px from the image; the face is inset 4 px and also ends `lip` px
    // higher. The edge colour thus shows 2 px wide at the top and sides and lip + 2 px at the
    // bottom: for a height of 128 and a lip of 12, the edge spans y 2 to 126 and the face 4 to
    // 112.
    return Paint(width, height,
                 {{[=](float x, float y) {
                       return RoundRect(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius);
                   },
                   Hex(edge)},
                  {[=](float x, float y) {
                       return RoundRect(x, y, w / 2, (h - lip) / 2, w / 2 - 4, (h - lip) / 2 - 4,
                                        radius - 2);
                   },
                   Hex(face)}});
}

// A soft round glow: full in the middle, clear at the edge.
ph::Image Glow(int size) {
    const float r = static_cast<float>(size) / 2;
    return Paint(size, {{[r](float x, float y) {
                             // Not a true distance but one scaled so that Coverage fades over 65%
                             // of the radius. For size 256, r is 128: coverage is full up to 44.3
                             // px from the centre and reaches zero at 127.5 px, just inside the
                             // image side.
                             return (Circle(x, y, r, r, r * 0.35f) + 0.5f) / (r * 0.65f) - 0.5f;
                         },
                         {1, 1, 1}}});
}

// A round icon: a darker rim, the body, and an optional mark on top.
ph::Image RoundIcon(unsigned body, unsigned rim, std::vector<Layer> marks = {}) {
    // The body of radius 50 over the rim of radius 60 leaves a 10 px ring. Marks are placed in the
    // same 128 px space and go last, or the body would hide them.
    std::vector<Layer> layers = {
        {[](float x, float y) { return Circle(x, y, 64, 64, 60); }, Hex(rim)},
        {[](float x, float y) { return Circle(x, y, 64, 64, 50); }, Hex(body)}};
    layers.insert(layers.end(), marks.begin(), marks.end());
    return Paint(128, layers);
}

ph::Image StarIcon(unsigned body, unsigned rim) {
    // The centre sits 4 px below the middle because the top tip reaches further than the lower
    // ones: the tip is at y = 6 and the lower points are near y = 118. The smaller star on the
    // same centre leaves the rim visible.
    const auto outer = Star(64, 68, 62, 28);
    const auto inner = Star(64, 68, 50, 22);
    return Paint(128, {{[outer](float x, float y) { return Polygon(x, y, outer); }, Hex(rim)},
                       {[inner](float x, float y) { return Polygon(x, y, inner); }, Hex(body)}});
}

// The body is inset 8 px from the rim, and its corner radius drops by 8 as well so that the rim
// keeps an even width round the corners: radius 20 becomes 12. Radii below 12 stop at an inner
// radius of 4.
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

// The makers run after this function has returned, so they must capture the local shapes and
// colours by value; a reference would dangle.
void RegisterUIPlaceholderArt() {
    const Rgb white{1, 1, 1};
    // Panels: radius 40 px, nine-sliced 48 px in from each edge.
    Register(
        "ui/panel",
        [=] {
            // The box starts 1 px in and its corners curve for 40 px, so they end at 41, inside
            // the 48 px border, and do not stretch.
            return Paint(
                128,
                {{[](float x, float y) { return RoundRect(x, y, 64, 64, 63, 63, 40); }, white}});
        },
        48);
    // Buttons: radius 32 px with a slightly darker lip along the bottom.
    Register(
        "ui/button",
        [=] {
            // The grey box spans y 1 to 127 and the white face 1 to 115, which leaves the 12 px
            // lip.
            return Paint(
                128,
                {{[](float x, float y) { return RoundRect(x, y, 64, 64, 63, 63, 32); },
                  Hex(0xD2D2D2)},
                 {[](float x, float y) { return RoundRect(x, y, 64, 58, 63, 57, 32); }, white}});
        },
        44);
    Register("ui/circle", [=] {
        return Paint(128, {{[](float x, float y) { return Circle(x, y, 64, 64, 63); }, white}});
    });
    // A soft shadow: coverage falls off over 24 px outside a rounded box.
    Register(
        "ui/shadow",
        [=] {
            // The box spans 24 to 136 in the 160 px image, leaving 24 px each side for the
            // falloff. At 11.5 px outside, the scaled distance is 12 / 24 - 0.5 = 0, hence half
            // coverage. The 64 px border holds that margin plus the 40 px corner.
            return Paint(160, {{[](float x, float y) {
                                    return (RoundRect(x, y, 80, 80, 56, 56, 40) + 0.5f) / 24.0f -
                                           0.5f;
                                },
                                {0, 0, 0}}});
        },
        64);

    Register("icons/star", [=] { return StarIcon(0xFFC83D, 0xE0A21B); });
    Register("icons/starGrey", [=] { return StarIcon(0xD5DAE1, 0xAEB5BF); });
    Register("icons/coin", [=] {
        return RoundIcon(
            0xFFC83D, 0xE0A21B,
            {{[](float x, float y) { return Circle(x, y, 64, 64, 30); }, Hex(0xFFDB70)}});
    });
    Register("icons/remind", [=] {
        // The grey base spans y 82 to 102 and the white disc y 32 to 76, so the two marks do not
        // touch.
        return RoundIcon(
            0xFFE066, 0xE0B800,
            {{[](float x, float y) { return RoundRect(x, y, 64, 92, 16, 10, 4); }, Hex(0x8A94A3)},
             {[](float x, float y) { return Circle(x, y, 64, 54, 22); }, white}});
    });
    // A snowflake: three bars through the centre, 60 degrees apart.
    std::vector<Layer> flake;
    for (int i = 0; i < 3; ++i) {
        // Angles of 90, 150 and 210 degrees; each bar runs both ways from the centre, so three
        // bars make six arms.
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 3.0f);
        const float dx = std::cos(a), dy = std::sin(a);
        // (dx, dy) points along the bar and (-dy, dx) across it, giving a 72 by 10 px rectangle
        // whose corners must stay in outline order. For the first bar they are (59, 100), (69,
        // 100), (69, 28) and (59, 28).
        const std::vector<std::array<float, 2>> bar = {
            {64 + dx * 36 - dy * 5, 64 + dy * 36 + dx * 5},
            {64 + dx * 36 + dy * 5, 64 + dy * 36 - dx * 5},
            {64 - dx * 36 + dy * 5, 64 - dy * 36 - dx * 5},
            {64 - dx * 36 - dy * 5, 64 - dy * 36 + dx * 5}};
        // Each bar is its own layer, so the overlap at the centre simply stays white; one even-odd
        // outline for all three could leave holes there.
        flake.push_back({[bar](float x, float y) { return Polygon(x, y, bar); }, white});
    }
    Register("icons/freeze", [=] { return RoundIcon(0x8FD3FF, 0x4BA3E3, flake); });
    // Corners in order round the outline. Polygon joins the last to the first, so the first must
    // not be repeated.
    const std::vector<std::array<float, 2>> bolt = {{70, 22},  {40, 70}, {60, 70},
                                                    {54, 106}, {88, 54}, {67, 54}};
    Register("icons/strength", [=] {
        return RoundIcon(0xFF9F43, 0xE07B12,
                         {{[bolt](float x, float y) { return Polygon(x, y, bolt); }, white}});
    });
    Register("icons/cash", [=] { return Block(0x5CC86A, 0x3E9E4C, 20); });
    Register("icons/kakao", [=] { return Block(0xFEE500, 0xD9C200, 28); });
    Register("icons/naver", [=] { return Block(0x03C75A, 0x02A04A, 28); });
    Register("chest/levelCap", [=] { return Block(0xE07B3C, 0xA0522D, 24); });
    Register("chest/levelBox", [=] { return Block(0xF29A52, 0xA0522D, 18); });
    Register("chest/levelBorder", [=] { return Block(0xFFD8A8, 0xA0522D, 30); });
    Register("chest/starCap", [=] { return Block(0x8E5BD9, 0xE0A21B, 24); });
    Register("chest/starBox", [=] { return Block(0xA879F0, 0xE0A21B, 18); });
    Register("chest/starBorder", [=] { return Block(0xE6D4FF, 0xE0A21B, 30); });
    // Both open chests share one body colour, so only the rim tells level from star.
    Register("chest/levelOpen", [=] { return Block(0xFFE070, 0xA0522D, 24); });
    Register("chest/starOpen", [=] { return Block(0xFFE070, 0x7444C2, 24); });

    // The rest of the atlas, in the same colours, so a window made before
    // the "ui" bundle has loaded (the loading window) finds every name.
    Register(
        "ui/popup", [=] { return LippedBlock(192, 192, 42, 8, 0xFFF8EC, 0xE3C9A3); }, 64);
    // The lower border is larger because the lip lifts the face: its lower corners reach 6 + 4 +
    // 30 = 40 px from the image bottom, against 34 px at the top.
    Register("ui/card", [=] { return LippedBlock(128, 128, 32, 6, 0xFFFFFF, 0xE3D6C3); },
             {40, 44, 40, 40});
    // With a lip of 0 the edge colour becomes an even 2 px outline.
    Register(
        "ui/field", [=] { return LippedBlock(128, 128, 28, 0, 0xFFFFFF, 0xC9CED6); }, 36);
    // No top or bottom border: only the 70 px ends are kept from stretching sideways, and the
    // height scales as one piece.
    Register("ui/ribbon", [=] { return LippedBlock(256, 90, 18, 10, 0xFF8A65, 0xC9432F); },
             {70, 0, 70, 0});
    const struct {
        const char* name;
        unsigned face, edge;
    } buttons[] = {{"ui/btnGreen", 0x6FCF7C, 0x2F7D3A},
                   {"ui/btnBlue", 0x5AAEF0, 0x2467A8},
                   {"ui/btnOrange", 0xFFA64D, 0xB85E12},
                   {"ui/btnPurple", 0xA67CF0, 0x5B3A9E},
                   {"ui/btnGrey", 0xC9CED6, 0x6B778A}};
    // The closure copies the table entry that b refers to, so it does not depend on the local
    // array. The bottom border of 52 covers the lip and lower face corner, 12 + 4 + 32 = 48 px.
    for (const auto& b : buttons)
        Register(b.name, [=] { return LippedBlock(160, 128, 34, 12, b.face, b.edge); },
                 {48, 52, 48, 48});
    // A border of half the 72 px height puts the round ends wholly in the borders and leaves 56 px
    // of width to stretch. The fills and the slider bar below follow the same rule, 20 of 40 and
    // 24 of 48.
    Register(
        "ui/pill", [=] { return LippedBlock(128, 72, 32, 4, 0x3A4050, 0x1E2430); }, 36);
    Register(
        "ui/progressBar", [=] { return LippedBlock(160, 64, 28, 4, 0x332B4D, 0x4A3F6B); }, 30);
    Register(
        "ui/progressFill", [=] { return LippedBlock(144, 40, 20, 0, 0xFFC83D, 0xE0A21B); }, 20);
    Register(
        "ui/sliderBar", [=] { return LippedBlock(128, 48, 24, 0, 0xDDE2E8, 0xB5BDC8); }, 24);
    Register(
        "ui/sliderFill", [=] { return LippedBlock(128, 48, 24, 0, 0x6FCF7C, 0x3E9E4C); }, 24);
    Register("ui/sliderHandle", [=] { return RoundIcon(0xFFFFFF, 0x3E9E4C); });
    Register("ui/toggleOn", [=] {
        // The knob spans x 84 to 148 here and 12 to 76 in the off picture, mirrored about the
        // middle at 80. Both pictures need the same size and track for the knob alone to seem to
        // move.
        return Paint(
            160, 88,
            {{[](float x, float y) { return RoundRect(x, y, 80, 44, 78, 42, 42); }, Hex(0x3E9E4C)},
             {[](float x, float y) { return RoundRect(x, y, 80, 44, 74, 38, 38); }, Hex(0x6FCF7C)},
             {[](float x, float y) { return Circle(x, y, 116, 44, 32); }, white}});
    });
    Register("ui/toggleOff", [=] {
        return Paint(
            160, 88,
            {{[](float x, float y) { return RoundRect(x, y, 80, 44, 78, 42, 42); }, Hex(0x8A94A3)},
             {[](float x, float y) { return RoundRect(x, y, 80, 44, 74, 38, 38); }, Hex(0xC9CED6)},
             {[](float x, float y) { return Circle(x, y, 44, 44, 32); }, white}});
    });
    Register("ui/badge", [=] { return RoundIcon(0xFF6B6B, 0xC53A48); });
    Register("ui/frost", [=] { return Block(0xE6F4FF, 0xBFE3FF, 40); });
    Register("ui/hand", [=] { return Block(0xFFFFFF, 0x3A4050, 40); });
    Register("ui/glow", [=] { return Glow(256); });
    Register("ui/rays", [=] { return Glow(256); });

    const Layer cross = {[](float x, float y) {
                             // u and v are the distances from the two diagonals through the
                             // centre; 1.4142 is the square root of 2, which turns the sums into
                             // pixels.
                             const float u = std::abs((x - 64) + (y - 64)) / 1.4142f,
                                         v = std::abs((x - 64) - (y - 64)) / 1.4142f;
                             // Inside means within 7 px of either diagonal and no more than 28 px
                             // along it; the outer max intersects the two conditions. At the
                             // centre this gives max(-7, -28) = -7.
                             const float arm = std::max(std::min(u, v) - 7, std::max(u, v) - 28);
                             return arm;
                         },
                         white};
    Register("icons/close", [=] { return RoundIcon(0xF26B6B, 0xC53A48, {cross}); });
    Register("icons/clock", [=] {
        // The single hand spans y 32 to 68, so it points up from just below the centre.
        return RoundIcon(
            0x7CC3FF, 0x2467A8,
            {{[](float x, float y) { return Circle(x, y, 64, 64, 38); }, white},
             {[](float x, float y) { return RoundRect(x, y, 64, 50, 4, 18, 3); }, Hex(0x3A4050)}});
    });
    // The mean of the corners is x = 194 / 3, about 64.7, so the triangle looks centred in the
    // round although its bounds are not.
    const std::vector<std::array<float, 2>> triangle = {{52, 40}, {52, 88}, {90, 64}};
    const Layer play = {[triangle](float x, float y) { return Polygon(x, y, triangle); }, white};
    Register("icons/play", [=] { return RoundIcon(0x6FCF7C, 0x2F7D3A, {play}); });
    Register("icons/video", [=] { return RoundIcon(0xA67CF0, 0x5B3A9E, {play}); });
    Register("icons/pause", [=] {
        // The bars span x 42 to 58 and 70 to 86, equally far from the centre at 64.
        return RoundIcon(
            0x5AAEF0, 0x2467A8,
            {{[](float x, float y) { return RoundRect(x, y, 50, 64, 8, 24, 4); }, white},
             {[](float x, float y) { return RoundRect(x, y, 78, 64, 8, 24, 4); }, white}});
    });
    const std::vector<std::array<float, 2>> arrow = {{40, 64}, {72, 36}, {72, 92}};
    Register("icons/back", [=] {
        return RoundIcon(0x5AAEF0, 0x2467A8,
                         {{[arrow](float x, float y) { return Polygon(x, y, arrow); }, white}});
    });
    Register("icons/settings", [=] {
        // The disc has the rim's colour, so it reads as a hole in the body.
        return RoundIcon(
            0xC9CED6, 0x6B778A,
            {{[](float x, float y) { return Circle(x, y, 64, 64, 18); }, Hex(0x6B778A)}});
    });
    Register("icons/noSignal", [=] { return RoundIcon(0xC9CED6, 0x6B778A, {cross}); });
    // Four names share one drawing but are registered separately, each with its own maker.
    for (const char* money : {"icons/dollar", "icons/rouble", "icons/won", "icons/yen"})
        Register(money, [=] {
            return RoundIcon(
                0x5CC86A, 0x3E9E4C,
                {{[](float x, float y) { return Circle(x, y, 64, 64, 20); }, Hex(0x3E9E4C)}});
        });
    // The settings glyphs are white marks drawn on coloured rounds.
    Register("icons/music", [=] {
        // The stem spans x 57 to 67 and ends at y = 94, overlapping the right side of the note
        // head so the two white shapes join.
        return Paint(128,
                     {{[](float x, float y) { return Circle(x, y, 48, 92, 18); }, white},
                      {[](float x, float y) { return RoundRect(x, y, 62, 56, 5, 38, 3); }, white}});
    });
    Register("icons/sound", [=] {
        return Paint(
            128, {{[](float x, float y) { return RoundRect(x, y, 52, 64, 24, 22, 6); }, white}});
    });
    Register("icons/vibrate", [=] {
        return Paint(
            128, {{[](float x, float y) { return RoundRect(x, y, 64, 64, 22, 40, 8); }, white}});
    });
    Register("icons/wallet", [=] { return Block(0x5AAEF0, 0x2467A8, 24); });
    Register("icons/shop", [=] { return Block(0xFFA64D, 0xB85E12, 24); });
    Register("icons/tray", [=] { return Block(0x8FD3FF, 0x2467A8, 30); });
}
