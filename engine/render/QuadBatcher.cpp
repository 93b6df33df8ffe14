/*
 * Collects one Item for each visible thing, sorts the items, then lets the Add method for each
 * kind append corners and indices and report the count to Extend, which lengthens the last draw or
 * opens a new one. The index list and the draw list grow in the same order, so each quad draw
 * covers one unbroken run of indices. Build empties the four lists but keeps their memory for the
 * next camera, so what the accessors return holds only until the next Build.
 */
#include "engine/render/QuadBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace ph {

namespace {
constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

// The layer number picks one bit of the mask: with mask 5 (binary 101), layers 0 and 2 pass. The
// layer must be 0 to 31, as a wider shift is undefined.
bool OnLayer(const Node* node, std::uint32_t mask) {
    return (mask & (1u << static_cast<unsigned>(node->Layer()))) != 0;
}

// Signed distance along the view direction, which must have unit length; points behind the camera
// come out negative.
float DepthOf(const QuadView& view, const Vec3& p) {
    return glm::dot(p - view.position, view.forward);
}
}  // namespace

void QuadBatcher::Extend(Texture* texture, BlendMode blend, std::uint32_t added) {
    if (added == 0) return;
    // Only the last draw may grow. Joining an earlier one with the same texture would pull these
    // quads in front of, or behind, whatever lies between them in the sorted order.
    if (!draws_.empty()) {
        TransparentDraw& last = draws_.back();
        if (last.kind == TransparentDraw::Kind::Quads && last.texture == texture &&
            last.blend == blend) {
            last.indexCount += added;
            return;
        }
    }
    TransparentDraw d;
    d.kind = TransparentDraw::Kind::Quads;
    d.texture = texture;
    d.blend = blend;
    // The caller has already appended its indices, so the run starts `added` before the end: with
    // 24 indices of which 6 are new, the draw starts at 18.
    d.firstIndex = static_cast<std::uint32_t>(indices_.size()) - added;
    d.indexCount = added;
    draws_.push_back(d);
}

void QuadBatcher::Build(const QuadView& view, const std::vector<TransparentMesh>& meshes) {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    const std::uint32_t mask = view.volume.cullingMask;
    for (SpriteRenderer* s : RenderWorld::List<SpriteRenderer>()) {
        if (!s->GetSprite() || !OnLayer(s->GetNode(), mask)) continue;
        items_.push_back({s->SortingOrder(), DepthOf(view, s->GetNode()->Position()), 0, s, 0});
    }
    for (ParticleSystem* p : RenderWorld::List<ParticleSystem>()) {
        if (p->ParticleCount() == 0 || !OnLayer(p->GetNode(), mask)) continue;
        items_.push_back(
            {p->Settings().sortingOrder, DepthOf(view, p->GetNode()->Position()), 1, p, 0});
    }
    for (TextRenderer* t : RenderWorld::List<TextRenderer>()) {
        if (!t->GetFont() || t->Text().empty() || !OnLayer(t->GetNode(), mask)) continue;
        items_.push_back({t->SortingOrder(), DepthOf(view, t->GetNode()->Position()), 2, t, 0});
    }
    for (std::size_t i = 0; i < meshes.size(); ++i)
        items_.push_back({meshes[i].sortingOrder, meshes[i].depth, 3, nullptr, i});

    // Lower sorting orders draw first and, within one order, greater depth first. The stable sort
    // keeps exact ties in the order they were collected, so things on one plane don't swap places
    // between frames.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const Item& item : items_) {
        switch (item.kind) {
            case 0:
                AddSprite(*static_cast<SpriteRenderer*>(item.source));
                break;
            case 1:
                AddParticles(*static_cast<ParticleSystem*>(item.source), view);
                break;
            case 2:
                AddText(*static_cast<TextRenderer*>(item.source));
                break;
            default: {
                TransparentDraw d;
                d.kind = TransparentDraw::Kind::Mesh;
                d.mesh = meshes[item.meshIndex].batch;
                draws_.push_back(d);
            }
        }
    }
}

void QuadBatcher::AddSprite(SpriteRenderer& s) {
    const Sprite& sprite = *s.GetSprite();
    const Vec2 size = sprite.WorldSize();
    const Vec2 pivot = sprite.Pivot();
    // The pivot is a fraction of the size and lands on the node's origin: a 2 by 1 sprite with
    // pivot (0.5, 0.5) spans x -1 to 1 and y -0.5 to 0.5.
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const Mat4& m = s.GetNode()->LocalToWorld();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    Vec2 uvTl = sprite.UvTopLeft(), uvBr = sprite.UvBottomRight();
    // Flipping swaps texture coordinates rather than corners, so the sprite still covers the same
    // area around its pivot.
    if (s.FlipX()) std::swap(uvTl.x, uvBr.x);
    if (s.FlipY()) std::swap(uvTl.y, uvBr.y);
    QuadLook look;
    look.color = ToColor32(s.GetColor());
    AppendQuad(vertices_, indices_, at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), uvTl, uvBr,
               look);
    Extend(sprite.GetTexture().get(), s.Blend(), 6);
}

void QuadBatcher::AddParticles(ParticleSystem& p, const QuadView& view) {
    const ParticleSettings& s = p.Settings();
    Texture* texture = s.texture ? s.texture.get() : SoftDotTexture().get();
    const Mat4& m = p.GetNode()->LocalToWorld();
    std::uint32_t added = 0;
    for (const ParticleSystem::Particle& q : p.Particles()) {
        const Vec3 c = s.worldSpace ? q.position : Vec3(m * Vec4(q.position, 1));
        const float a = q.rotation * DegToRad;
        const float h = q.size * 0.5f;
        // The half-axes lie in the camera's plane, so the quad faces the viewer however the node
        // is turned. At 90 degrees `r` becomes up and `u` becomes minus right, a quarter turn from
        // right towards up.
        const Vec3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * h;
        const Vec3 u = (view.up * std::cos(a) - view.right * std::sin(a)) * h;
        QuadLook look;
        look.color = ToColor32(q.color);
        AppendQuad(vertices_, indices_, c - r - u, c + r - u, c + r + u, c - r + u, {0, 0}, {1, 1},
                   look);
        added += 6;
    }
    // One draw covers the whole system. Opaque would switch blending off and show the soft picture
    // as a solid square, so it becomes Transparent.
    Extend(texture, s.blend == BlendMode::Opaque ? BlendMode::Transparent : s.blend, added);
}

void QuadBatcher::AddText(TextRenderer& t) {
    const TextLayout& layout = t.GetLayout();
    const auto& pages = t.GetFont()->Pages();
    const Vec2 anchor = t.Anchor();
    // The block's top-left corner sits so that `anchor` of it is at the node.
    const Vec2 origin{-anchor.x * layout.width, (1 - anchor.y) * layout.height};
    const Mat4& m = t.GetNode()->LocalToWorld();
    auto at = [&](Vec2 p) { return Vec3(m * Vec4(origin + p, 0, 1)); };
    QuadLook look;
    look.color = ToColor32(t.GetColor());
    look.outline = ToColor32(t.OutlineColor());
    // The outline edge lies below the glyph's own edge of 0.5: width 2 at scale 1 with spread 8
    // gives 0.5 - 2/16 = 0.375. A fully transparent outline colour leaves it at 0.5, meaning none.
    look.params = {1,
                   t.OutlineColor().a > 0
                       ? OutlineEdge(t.OutlineWidth(), layout.scale, t.GetFont()->Options().spread)
                       : 0.5f,
                   0, 0};
    for (const PlacedGlyph& g : layout.glyphs) {
        // Skipped before any vertex is added, so a glyph without a page leaves neither stray
        // indices nor a draw.
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= pages.size()) continue;
        AppendQuad(vertices_, indices_, at(g.min), at({g.max.x, g.min.y}), at(g.max),
                   at({g.min.x, g.max.y}), g.uvMin, g.uvMax, look);
        Extend(pages[static_cast<std::size_t>(g.page)].get(), BlendMode::Transparent, 6);
    }
}

}  // namespace ph
