/*
 * Turns a sprite, a colour and a rectangle into quads or a triangle fan for the canvas mesh.
 * PopulateMesh first refreshes a sprite set by path, then fits the rectangle, and hands both to
 * the builder for the image type. The builders work in fractions of the picture with y up, and
 * UvBox maps those to texture coordinates, whose v runs down. Without a sprite the same geometry
 * is built over the full 0..1 texture range, with no texture.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiFields.h"

namespace ph {

namespace {
// Canvas units per sprite pixel: pictures are 100 canvas units per sprite unit.
float UnitsPerPixel(const Sprite& s) {
    // A sprite with 100 pixels per unit gives 1 canvas unit per pixel, one with 50 gives 2. The
    // lower bound keeps a zero from dividing.
    return 100.0f / std::max(s.PixelsPerUnit(), 1e-3f);
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Texture coordinates of the sprite's picture: u across, v down; the
// lower-left corner is (u0, v1) and the upper-right (u1, v0).
struct UvBox {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The texture coordinate at a point given as 0..1 of the picture, y up.
    Vec2 At(float nx, float ny) const { return {u0 + (u1 - u0) * nx, v1 + (v0 - v1) * ny}; }
};

UvBox UvOf(const Sprite* s) {
    if (!s) return {};
    return {s->UvTopLeft().x, s->UvTopLeft().y, s->UvBottomRight().x, s->UvBottomRight().y};
}
}  // namespace

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // With no path kept, RefreshSprite leaves a sprite given directly alone.
    spritePath_.clear();
}

// An unknown path is logged and shows no sprite, but the path is still remembered, so the picture
// appears once something is registered under it.
void UiImage::SetSprite(std::string_view path) {
    std::shared_ptr<Sprite> s = UiAssets::FindSprite(path);
    if (!s)
        Log::Error("UI image '" + GetNode()->Name() + "': no sprite '" + std::string(path) + "'");
    sprite_ = std::move(s);
    spritePath_ = path;
    spriteRevision_ = UiAssets::PictureRevision();
}

// Called on each mesh build, so it compares revision numbers first and looks the name up only
// after a registration. If the name is no longer found, the old picture stays.
void UiImage::RefreshSprite() {
    if (spritePath_.empty() || spriteRevision_ == UiAssets::PictureRevision()) return;
    spriteRevision_ = UiAssets::PictureRevision();
    if (std::shared_ptr<Sprite> s = UiAssets::FindSprite(spritePath_)) sprite_ = std::move(s);
}

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

float UiImage::PreferredWidth() {
    return sprite_ ? sprite_->PixelRect().width * UnitsPerPixel(*sprite_) : 0;
}

float UiImage::PreferredHeight() {
    return sprite_ ? sprite_->PixelRect().height * UnitsPerPixel(*sprite_) : 0;
}

// Brings the anchors together on the minimum one before giving the sprite's size in canvas units.
// A sprite of 64 pixels at 50 pixels per unit becomes 128 wide.
void UiImage::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = GetRectTransform();
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

std::shared_ptr<Texture> UiImage::MainTexture() const {
    return sprite_ ? sprite_->GetTexture() : nullptr;
}

// Shrinks the rectangle to the sprite's proportions and centres it. Sliced images are left out,
// since their middle is meant to stretch. Empty sizes return early, which also keeps the ratios
// below from dividing by zero.
Rect UiImage::DrawRect() const {
    Rect r = GetRectTransform().GetRect();
    if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return r;
    const Rect& px = sprite_->PixelRect();
    if (px.width <= 0 || px.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = px.width / px.height;
    // The rectangle is too wide, so the height decides: 200 x 100 with a square sprite gives w =
    // 100 and moves x by 50. In the other branch 100 x 200 gives h = 100 and moves y by 50.
    if (r.width / r.height > spriteRatio) {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

void UiImage::PopulateMesh(UiMesh& mesh, const Color& multiply) {
    RefreshSprite();
    const Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color32 c = ToColor32(Multiply(GetColor(), multiply));
    switch (type_) {
        case ImageType::Simple:
            Simple(mesh, r, c);
            break;
        case ImageType::Sliced:
            Sliced(mesh, r, c);
            break;
        case ImageType::Filled:
            // Nothing is drawn at 0 and a plain quad at 1, so the two fill builders only see
            // amounts strictly between.
            if (fillAmount_ <= 0) return;
            if (fillAmount_ >= 1) {
                Simple(mesh, r, c);
            } else if (fillMethod_ == FillMethod::Radial360) {
                FilledRadial(mesh, r, c);
            } else {
                FilledLinear(mesh, r, c);
            }
            break;
    }
}

void UiImage::Simple(UiMesh& mesh, const Rect& r, Color32 c) const {
    const UvBox uv = UvOf(sprite_.get());
    mesh.AddQuad(r.Min(), r.Max(), uv.At(0, 0), uv.At(1, 1), c);
}

// Cuts the rectangle at four x and four y positions into up to nine quads. Corners keep the size
// of their borders, edges stretch along one axis and the centre along both.
void UiImage::Sliced(UiMesh& mesh, const Rect& r, Color32 c) const {
    if (!sprite_ || sprite_->Border() == Vec4(0)) {
        Simple(mesh, r, c);
        return;
    }
    const Rect& px = sprite_->PixelRect();
    const Vec4 border = sprite_->Border();  // left, bottom, right, top in pixels
    const float k = UnitsPerPixel(*sprite_);
    float l = border.x * k, b = border.y * k, rr = border.z * k, t = border.w * k;
    // Borders wider than the rectangle shrink together so they still meet.
    if (l + rr > r.width && l + rr > 0) {
        // For a width of 30 with borders of 20 and 20, s is 0.75 and both become 15; the middle
        // column is then empty and skipped below.
        const float s = r.width / (l + rr);
        l *= s;
        rr *= s;
    }
    if (b + t > r.height && b + t > 0) {
        const float s = r.height / (b + t);
        b *= s;
        t *= s;
    }
    const std::array<float, 4> xs{r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const std::array<float, 4> ys{r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    const float w = std::max(px.width, 1.0f), h = std::max(px.height, 1.0f);
    // Texture cuts use the borders in pixels, not the shrunken ones, so a squeezed corner still
    // shows its whole picture. A width of 64 with borders of 16 cuts at 0.25 and 0.75.
    const std::array<float, 4> nx{0, border.x / w, 1 - border.z / w, 1};
    const std::array<float, 4> ny{0, border.y / h, 1 - border.w / h, 1};
    const UvBox uv = UvOf(sprite_.get());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            // Zero borders or fully shrunken middles leave cells without area, which need no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uv.At(nx[i], ny[j]),
                         uv.At(nx[i + 1], ny[j + 1]), c);
        }
}

// Crops the quad and its texture coordinates by the same fractions, so the picture is uncovered
// rather than squeezed. Origin 1 fills from the right or the top, any other value from the left or
// the bottom. A horizontal fill of 0.25 from origin 1 covers x from 0.75 to 1.
void UiImage::FilledLinear(UiMesh& mesh, const Rect& r, Color32 c) const {
    const UvBox uv = UvOf(sprite_.get());
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (fillMethod_ == FillMethod::Horizontal) {
        if (fillOrigin_ == 1)
            x0 = 1 - fillAmount_;
        else
            x1 = fillAmount_;
    } else {
        if (fillOrigin_ == 1)
            y0 = 1 - fillAmount_;
        else
            y1 = fillAmount_;
    }
    mesh.AddQuad({r.x + r.width * x0, r.y + r.height * y0},
                 {r.x + r.width * x1, r.y + r.height * y1}, uv.At(x0, y0), uv.At(x1, y1), c);
}

void UiImage::FilledRadial(UiMesh& mesh, const Rect& r, Color32 c) const {
    // The sweep is measured in the unit square [-1, 1]^2 stretched over the
    // rectangle, so a quarter of the fill always reaches a corner.
    constexpr float Pi = std::numbers::pi_v<float>;
    constexpr float Turn = 2 * Pi;
    const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};  // bottom, right, top, left
    const float start = starts[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise sweep runs towards smaller angles.
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * Turn;

    // Dividing by the larger component moves a point from the circle out to the square's edge: 45
    // degrees, about (0.71, 0.71), becomes (1, 1).
    auto edgePoint = [](float angle) {
        const Vec2 d{std::cos(angle), std::sin(angle)};
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    // Points along the edge: the start, every corner the sweep passes, the end.
    std::array<float, 6> at{};
    std::size_t n = 0;
    at[n++] = 0;
    std::array<float, 4> corners{};
    std::size_t nc = 0;
    for (int k = 0; k < 4; ++k) {
        const float corner = Pi / 4 + static_cast<float>(k) * Pi / 2;
        // Distance from the start to the corner in sweep direction, brought into 0..Turn because
        // fmod keeps the sign. Clockwise from the bottom, the lower-left corner (k = 2) gives -7/4
        // Pi, which becomes Pi/4, so a quarter fill passes it. Leaving such corners out would let
        // a straight triangle edge cut them off.
        float t = std::fmod((corner - start) * dir, Turn);
        if (t < 0) t += Turn;
        if (t > 0 && t < sweep) corners[nc++] = t;
    }
    // In order along the sweep; at most four (a hand-written insertion, as
    // GCC's optimiser misreads std::sort's bounds on a part of a std::array).
    for (std::size_t i = 1; i < nc; ++i)
        for (std::size_t j = i; j > 0 && corners[j] < corners[j - 1]; --j)
            std::swap(corners[j], corners[j - 1]);
    for (std::size_t i = 0; i < nc; ++i) at[n++] = corners[i];
    at[n++] = sweep;

    const UvBox uv = UvOf(sprite_.get());
    auto vertex = [&](Vec2 q) {
        const float nx = (q.x + 1) * 0.5f, ny = (q.y + 1) * 0.5f;
        return UiVertex{{r.x + r.width * nx, r.y + r.height * ny}, uv.At(nx, ny), c};
    };
    // The mesh may already hold vertices, so indices count from here.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(vertex({0, 0}));
    for (std::size_t i = 0; i < n; ++i)
        mesh.vertices.push_back(vertex(edgePoint(start + dir * at[i])));
    // A fan around the centre: n edge points give n - 1 triangles. The quarter fill above has
    // three points and so two triangles.
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        mesh.indices.insert(mesh.indices.end(), {base, base + 1 + i, base + 2 + i});
}

Result<void> UiImage::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadGraphicFields(fields); !r) return r;
    std::string path;
    if (auto r = fields.Read("sprite", path); !r) return r;
    // A missing sprite is only logged, so it does not make the prefab fail.
    if (!path.empty()) SetSprite(path);
    static constexpr std::string_view types[] = {"simple", "sliced", "filled"};
    if (auto r = uifields::ReadEnum(fields, "imageType", types, type_); !r) return r;
    static constexpr std::string_view methods[] = {"horizontal", "vertical", "radial360"};
    if (auto r = uifields::ReadEnum(fields, "fillMethod", methods, fillMethod_); !r) return r;
    float amount = fillAmount_;
    if (auto r = fields.Read("fillAmount", amount); !r) return r;
    // Goes through the setter for its clamp: 1.5 in a prefab becomes 1.
    SetFillAmount(amount);
    if (auto r = fields.Read("fillClockwise", fillClockwise_); !r) return r;
    if (auto r = fields.Read("fillOrigin", fillOrigin_); !r) return r;
    if (fillOrigin_ < 0 || fillOrigin_ > 3) return Fail("field 'fillOrigin': expected 0 to 3");
    if (auto r = fields.Read("fillCenter", fillCenter_); !r) return r;
    if (auto r = fields.Read("preserveAspect", preserveAspect_); !r) return r;
    bool nativeSize = false;
    if (auto r = fields.Read("nativeSize", nativeSize); !r) return r;
    // Comes after the sprite is read, as the size is taken from it; without a sprite it changes
    // nothing.
    if (nativeSize) SetNativeSize();
    return {};
}

}  // namespace ph
