/*
 * Keeps a register of live UI components and, once per frame phase, turns them into input handling
 * and a batched list of screen-space draw commands. Components add themselves to per-node records
 * and to the canvas and dispatcher lists, all held as raw pointers that must be removed before the
 * component goes away. Drawing sorts the canvases, walks each one's nodes with inherited alpha and
 * clipping, has each remaining graphic fill a mesh, converts that to pixels, then reorders items
 * to group textures. Layout is rebuilt before both input and drawing, because both read the
 * resulting rectangles.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace ph {

namespace {
// True from the first Instance() call until the singleton's destructor. A plain bool needs no
// destruction, so it can still be read during static teardown when the system itself is gone.
bool g_alive = false;

// Sibling indices from the scene root down: the hierarchy order of a node.
std::vector<int> HierarchyKey(const Node& node) {
    // Climbing yields the node's own index first, so the list is reversed to start at the root. A
    // third child of a root's first child collects 2, 0, 0 and returns {0, 0, 2} when the root's
    // index is 0.
    std::vector<int> key;
    for (const Node* n = &node; n; n = n->Parent()) key.push_back(n->SiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: spans
    // 0..10 and 10..20 fail on 10 < 10. Neighbouring tiles can therefore stay at one batching
    // depth.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Disjoint inputs give a zero size rather than a negative one: spans 0..10 and 20..30 give x0 =
// 20, x1 = 10 and a width clamped to 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What a node inherits from the groups and masks above it. The clip rectangle means something only
// while clipped is true.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// Appends graphics parent first, then children in sibling order, which is back to front. The state
// is passed by value, so a group or mask affects its own subtree and not later siblings. unitRoot
// lets a self-sorting canvas through when it is the start of the walk; met further down, the same
// canvas ends that branch.
void Walk(const UiSystem& ui, Node& node, WalkState st, Canvas* unit, bool unitRoot,
          std::vector<UiSystem::DrawnGraphic>& out) {
    // Returning here drops the whole subtree, not just this node.
    if (!node.ActiveInHierarchy()) return;
    if (const NodeParts* p = ui.PartsOf(node)) {
        // A nested canvas that sorts on its own is drawn as a unit of its own.
        if (!unitRoot && p->canvas && p->canvas->OverrideSorting()) return;
        if (const CanvasGroup* group = p->group) {
            // Ignoring the parents replaces the inherited alpha, otherwise it multiplies: 0.5
            // inside 0.5 gives 0.25, or 0.5 when ignoring. The inherited clip stays in force
            // either way.
            if (group->IgnoreParentGroups()) {
                st.alpha = group->Alpha();
                st.blocks = group->BlocksRaycasts();
            } else {
                st.alpha *= group->Alpha();
                st.blocks = st.blocks && group->BlocksRaycasts();
            }
        }
        if (p->mask && p->rect) {
            const Rect r = p->rect->ScreenRect();
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
        // Groups and masks on a node apply to its own graphics too.
        for (Graphic* g : p->graphics)
            out.push_back({g, unit, st.alpha, st.blocks, st.clipped, st.clip});
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Walk(ui, *node.Child(i), st, unit, false, out);
}

// What the groups and masks above a nested canvas make of it.
WalkState StateAbove(const Node& node) {
    // Rebuilds what Walk would have carried down to this node, since a self-sorting canvas is
    // walked separately from its parents. Masks are gathered up to the root; intersection gives
    // the same result in either direction. Components are fetched from the nodes here, so the
    // mask's enabled state is tested explicitly.
    WalkState st;
    if (const Node* parent = node.Parent()) {
        st.alpha = CanvasGroup::AlphaAt(*parent);
        st.blocks = CanvasGroup::BlocksRaycastsAt(*parent);
        for (const Node* n = parent; n; n = n->Parent()) {
            const auto* mask = n->GetComponent<RectMask2D>();
            const auto* rt = n->GetComponent<RectTransform>();
            if (!mask || !mask->IsActiveAndEnabled() || !rt) continue;
            const Rect r = rt->ScreenRect();
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    return st;
}

// Screen pixels from a node's own space: affine for overlays and for the
// orthographic cameras canvases are seen through.
Mat4 ScreenFromLocal(const Node& node, const Camera* camera) {
    const Mat4& world = node.LocalToWorld();
    // Without a camera, world units already are screen pixels.
    if (!camera) return world;
    const Rect px = camera->PixelRect();
    // Maps the camera's -1..1 range onto its pixel rectangle: with x = 50 and width = 200, a
    // projected x of 0.5 becomes 0.5 * 100 + 150 = 200. Index 3 is the translation column, as glm
    // matrices are column-major.
    Mat4 toPixels(1);
    toPixels[0][0] = px.width * 0.5f;
    toPixels[1][1] = px.height * 0.5f;
    toPixels[3][0] = px.x + px.width * 0.5f;
    toPixels[3][1] = px.y + px.height * 0.5f;
    return toPixels * camera->ViewProjection() * world;
}
}  // namespace

// One thing to draw: the triangles of a picture, or a run of glyphs of one
// colour and page. Items of a canvas are reordered for batching where that
// cannot change what is seen.
struct UiSystem::Batcher {
    struct Item {
        // Identity of the texture, compared for batching only; the shared pointer below is what
        // keeps it alive.
        const Texture* key = nullptr;
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Material> material;
        bool clipped = false;
        Rect clip;
        Rect bounds;
        // Items hold offsets into the shared arrays rather than pointers, because those arrays may
        // reallocate while later graphics are appended.
        std::uint32_t first = 0, count = 0;  // vertices, or glyphs
        std::uint32_t firstIndex = 0, indexCount = 0;
        Font* font = nullptr;  // glyph runs
        Color color;
        float scale = 1;
        TextStyle style;
        std::size_t unit = 0;
        int depth = 0;
        // Order in which this item's texture, material and clip combination first appeared in its
        // canvas.
        int keyRank = 0;
    };
    std::vector<DrawnGraphic> drawn;
    std::vector<Item> items;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<PlacedGlyph> glyphs;
    UiMesh mesh;
    TextLayout run;

    // Clearing vectors keeps their capacity, so later frames reuse the memory, while destroying
    // the items releases their textures and materials. The mesh is cleared for each graphic and
    // the run is overwritten before each use, so neither needs clearing here.
    void Clear() {
        drawn.clear();
        items.clear();
        vertices.clear();
        indices.clear();
        glyphs.clear();
    }
};

UiSystem& UiSystem::Instance() {
    static UiSystem system;
    static bool installed = false;
    // Both flags are set before Install, so a call back into Instance() from there would not
    // install a second time.
    if (!installed) {
        installed = true;
        g_alive = true;
        Engine::Install(system);
    }
    return system;
}

// Returns null before the first Instance() call and after destruction, so callers can unregister
// during shutdown without creating the system or touching a destroyed one.
UiSystem* UiSystem::Existing() {
    return g_alive ? &Instance() : nullptr;
}

UiSystem::~UiSystem() {
    g_alive = false;
}

void UiSystem::Step(FramePhase phase) {
    if (phase == FramePhase::UiInput) {
        // Input needs current rectangles to find what lies under the pointer. The draw phase
        // rebuilds again because handlers and game code may have changed the UI since.
        RebuildLayout();
        if (InputDispatcher* d = CurrentDispatcher()) d->Process();
    } else if (phase == FramePhase::UiDraw) {
        RebuildLayout();
        // Without a renderer nothing is built and the previous statistics remain.
        if (Renderer* r = Renderer::Current()) stats_ = BuildDrawList(r->Overlay());
    }
}

// Forgets registrations without destroying anything, as the system owns none of these objects.
void UiSystem::Reset() {
    canvases_.clear();
    dispatchers_.clear();
    parts_.clear();
    stats_ = {};
}

namespace {
// Fills one single-component slot of a node's record, creating the record on first use. The count
// rises only when an empty slot is filled; a second component of the same type replaces the first
// without counting twice. That keeps count equal to the filled slots plus the listed graphics.
template <typename T>
void Set(std::unordered_map<const Node*, NodeParts>& parts, T& part, T* NodeParts::*slot) {
    NodeParts& p = parts[part.GetNode()];
    if (p.*slot == &part) return;
    if (!(p.*slot)) ++p.count;
    p.*slot = &part;
}
}  // namespace

void UiSystem::AddPart(RectTransform& part) {
    Set(parts_, part, &NodeParts::rect);
}
void UiSystem::AddPart(CanvasGroup& part) {
    Set(parts_, part, &NodeParts::group);
}
void UiSystem::AddPart(RectMask2D& part) {
    Set(parts_, part, &NodeParts::mask);
}
void UiSystem::AddPart(Canvas& part) {
    Set(parts_, part, &NodeParts::canvas);
}
void UiSystem::AddPart(ContentSizeFitter& part) {
    Set(parts_, part, &NodeParts::fitter);
}
void UiSystem::AddPart(LayoutGroup& part) {
    Set(parts_, part, &NodeParts::layout);
}
// A node may hold several graphics, so they go in a list, and registration order is their drawing
// order within the node.
void UiSystem::AddPart(Graphic& part) {
    NodeParts& p = parts_[part.GetNode()];
    if (std::find(p.graphics.begin(), p.graphics.end(), &part) != p.graphics.end()) return;
    p.graphics.push_back(&part);
    ++p.count;
}

// Must run while the component still knows its node, since the node is the lookup key. A slot is
// cleared only if it holds this very component, so removing one that was already replaced leaves
// its successor in place.
void UiSystem::RemovePart(Component& part) {
    auto it = parts_.find(part.GetNode());
    if (it == parts_.end()) return;
    NodeParts& p = it->second;
    auto clear = [&](auto*& slot) {
        if (slot && static_cast<Component*>(slot) == &part) {
            slot = nullptr;
            --p.count;
        }
    };
    clear(p.rect);
    clear(p.group);
    clear(p.mask);
    clear(p.canvas);
    clear(p.fitter);
    clear(p.layout);
    for (auto g = p.graphics.begin(); g != p.graphics.end(); ++g)
        if (static_cast<Component*>(*g) == &part) {
            p.graphics.erase(g);
            --p.count;
            break;
        }
    // Records are keyed by raw node address. An empty one left behind could be found again by a
    // new node allocated at the same address.
    if (p.count <= 0) parts_.erase(it);
}

// The pointer stays valid when other nodes are added, as unordered_map does not move its elements,
// but not after this node's last part is removed.
const NodeParts* UiSystem::PartsOf(const Node& node) const {
    auto it = parts_.find(&node);
    return it == parts_.end() ? nullptr : &it->second;
}

void UiSystem::NodeDestroyed(Node& node) {
    // Disabled dispatchers are told as well, since they too may hold a pointer to the node.
    for (InputDispatcher* d : dispatchers_) d->Forget(node);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::AddDispatcher(InputDispatcher& dispatcher) {
    if (std::find(dispatchers_.begin(), dispatchers_.end(), &dispatcher) == dispatchers_.end())
        dispatchers_.push_back(&dispatcher);
}

void UiSystem::RemoveDispatcher(InputDispatcher& dispatcher) {
    std::erase(dispatchers_, &dispatcher);
}

// The earliest registered dispatcher that is enabled wins; the others receive no processing.
InputDispatcher* UiSystem::CurrentDispatcher() const {
    for (InputDispatcher* d : dispatchers_)
        if (d->IsActiveAndEnabled()) return d;
    return nullptr;
}

void UiSystem::RebuildLayout() {
    // Works on a copy so that canvases registered or removed during a rebuild do not invalidate
    // the iteration.
    const auto canvases = canvases_;
    for (Canvas* c : canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) LayoutRebuilder::RebuildCanvas(*c);
}

std::vector<Canvas*> UiSystem::RootCanvasesInOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> units;
    for (Canvas* c : canvases_) {
        if (!c->IsActiveAndEnabled()) continue;
        // Must agree with the test in Walk: a nested canvas skipped there has to be listed here,
        // or it is not drawn. A nested canvas without its own sorting is left out, because its
        // parent's walk covers it.
        if (c->IsRootCanvas() || c->OverrideSorting())
            units.push_back({c, HierarchyKey(*c->GetNode())});
    }
    // Lower sorting orders come first and so lie underneath. Ties follow the hierarchy: keys
    // compare lexicographically, so a parent {0, 2} precedes its child {0, 2, 1}.
    std::sort(units.begin(), units.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->SortingOrder() != b.canvas->SortingOrder())
            return a.canvas->SortingOrder() < b.canvas->SortingOrder();
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : units) out.push_back(e.canvas);
    return out;
}

void UiSystem::CollectGraphics(std::vector<DrawnGraphic>& out) const {
    out.clear();
    for (Canvas* unit : RootCanvasesInOrder()) {
        Node& node = *unit->GetNode();
        // A root canvas has nothing above it and starts from the defaults.
        const WalkState st = unit->IsRootCanvas() ? WalkState{} : StateAbove(node);
        Walk(*this, node, st, unit, true, out);
    }
}

UiStats UiSystem::BuildDrawList(DrawList2D& list) {
    // The scratch storage is shared by all calls, so this function must not be entered again while
    // it runs.
    static Batcher b;
    b.Clear();
    UiStats stats;
    const std::size_t commandsBefore = list.Commands().size();
    CollectGraphics(b.drawn);
    const Rect screen{0, 0, static_cast<float>(Screen::Width()),
                      static_cast<float>(Screen::Height())};

    std::size_t unitIndex = 0;
    Canvas* lastUnit = nullptr;
    for (const DrawnGraphic& d : b.drawn) {
        // Graphics arrive grouped by canvas, so a change of pointer marks a new one. Canvases that
        // contributed no graphics are not counted.
        if (d.unit != lastUnit) {
            lastUnit = d.unit;
            ++unitIndex;
            ++stats.canvases;
        }
        Graphic& g = *d.graphic;
        Color mul = g.TintColor();
        mul.a *= d.alpha;
        Font* font = g.GlyphFont();
        // A fully transparent tint hides anything. The graphic's own alpha is tested only without
        // a font, because glyphs carry their own colours and may be visible regardless.
        if (mul.a <= 0 || (!font && g.GetColor().a <= 0)) {
            ++stats.culled;
            continue;
        }
        b.mesh.Clear();
        g.PopulateMesh(b.mesh, mul);
        if (b.mesh.Empty()) {
            ++stats.culled;
            continue;
        }
        const Mat4 m = ScreenFromLocal(*g.GetNode(), d.unit->EffectiveCamera());
        auto toScreen = [&m](Vec2 p) {
            const Vec4 s = m * Vec4(p.x, p.y, 0, 1);
            return Vec2(s.x, s.y);
        };
        bool drawnAny = false;
        if (!b.mesh.indices.empty()) {
            Batcher::Item it;
            it.texture = g.MainTexture();
            // The white texture lets a graphic without a picture show its vertex colours
            // unchanged.
            if (!it.texture) it.texture = Texture::White();
            it.key = it.texture.get();
            it.material = g.GetMaterial();
            it.clipped = d.clipped;
            it.clip = d.clip;
            it.unit = unitIndex;
            it.first = static_cast<std::uint32_t>(b.vertices.size());
            it.firstIndex = static_cast<std::uint32_t>(b.indices.size());
            // Inverted extremes make the first vertex set both corners.
            Vec2 lo{1e30f}, hi{-1e30f};
            for (const UiVertex& v : b.mesh.vertices) {
                const Vec2 s = toScreen(v.position);
                lo = glm::min(lo, s);
                hi = glm::max(hi, s);
                b.vertices.push_back({s, v.uv, v.color});
            }
            // Indices are copied without an offset, since each item is later drawn from a span
            // that starts at its own first vertex.
            b.indices.insert(b.indices.end(), b.mesh.indices.begin(), b.mesh.indices.end());
            it.count = static_cast<std::uint32_t>(b.mesh.vertices.size());
            it.indexCount = static_cast<std::uint32_t>(b.mesh.indices.size());
            it.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            const bool visible =
                Overlaps(it.bounds, screen) && (!it.clipped || Overlaps(it.bounds, it.clip));
            // A culled item leaves its vertices in the arrays unused; the offsets of later items
            // remain correct.
            if (visible) {
                b.items.push_back(std::move(it));
                drawnAny = true;
            }
        }
        if (!b.mesh.glyphs.empty() && font) {
            Color outline, shadow;
            float outlineWidth;
            Vec2 shadowOffset;
            g.GlyphStyle(outline, outlineWidth, shadow, shadowOffset);
            const Vec2 o = toScreen({0, 0});
            // Pixels per canvas unit, measured along the node's x axis. At 0.5, an outline width
            // of 4 becomes 2 pixels.
            const float pixels = glm::length(toScreen({1, 0}) - o);
            TextStyle style;
            style.outlineColor = outline;
            style.outlineWidth = outlineWidth * pixels;
            style.shadowColor = shadow;
            style.shadowOffset = shadowOffset * pixels;
            const auto& pages = font->Pages();
            const std::size_t n = b.mesh.glyphs.size();
            // Every run takes at least its head glyph, so the loop advances. Glyphs on pages 0, 0,
            // 1, 0 with equal colour and size make three runs of 2, 1 and 1.
            for (std::size_t i = 0; i < n;) {
                // A run: consecutive glyphs of one page, colour and size.
                const UiGlyph& head = b.mesh.glyphs[i];
                std::size_t j = i;
                Batcher::Item it;
                it.font = font;
                it.color = ToColor(head.color);
                it.scale = head.unitsPerTexel * pixels;
                it.style = style;
                it.clipped = d.clipped;
                it.clip = d.clip;
                it.unit = unitIndex;
                it.first = static_cast<std::uint32_t>(b.glyphs.size());
                Vec2 lo{1e30f}, hi{-1e30f};
                for (; j < n; ++j) {
                    const UiGlyph& gl = b.mesh.glyphs[j];
                    if (gl.page != head.page || !(gl.color == head.color) ||
                        gl.unitsPerTexel != head.unitsPerTexel)
                        break;
                    const Vec2 p0 = toScreen(gl.min), p1 = toScreen(gl.max);
                    PlacedGlyph pg;
                    // The transform may swap the corners, so they are sorted again into minimum
                    // and maximum.
                    pg.min = glm::min(p0, p1);
                    pg.max = glm::max(p0, p1);
                    pg.uvMin = gl.uvMin;
                    pg.uvMax = gl.uvMax;
                    pg.page = gl.page;
                    lo = glm::min(lo, pg.min);
                    hi = glm::max(hi, pg.max);
                    b.glyphs.push_back(pg);
                }
                it.count = static_cast<std::uint32_t>(j - i);
                // A page the font does not have leaves the texture null, and the visibility test
                // below then drops the run.
                if (head.page >= 0 && static_cast<std::size_t>(head.page) < pages.size())
                    it.texture = pages[static_cast<std::size_t>(head.page)];
                it.key = it.texture.get();
                // The shadow reaches beyond the letters.
                const Vec2 reach = glm::abs(style.shadowOffset) + Vec2(style.outlineWidth);
                // The margin is added on both sides whatever the shadow's direction. Letters
                // spanning 10..50 with a shadow of 3 and an outline of 2 give a reach of 5, so x =
                // 5 and width = 50.
                it.bounds = {lo.x - reach.x, lo.y - reach.y, hi.x - lo.x + 2 * reach.x,
                             hi.y - lo.y + 2 * reach.y};
                const bool visible = it.texture && Overlaps(it.bounds, screen) &&
                                     (!it.clipped || Overlaps(it.bounds, it.clip));
                if (visible) {
                    b.items.push_back(std::move(it));
                    drawnAny = true;
                }
                i = j;
            }
        }
        // A graphic counts once however many items it produced.
        if (drawnAny)
            ++stats.graphics;
        else
            ++stats.culled;
    }

    // Batching, per canvas: an item's depth is one more than the deepest
    // earlier item it overlaps with another texture or clip, the same as one
    // it overlaps with the same; items then draw by depth and, within a
    // depth, grouped by texture. Overlapping items keep their order.
    auto sameKey = [](const Batcher::Item& a, const Batcher::Item& c) {
        // Clip rectangles are compared only when both items are clipped, as the field is
        // irrelevant otherwise.
        return a.key == c.key && a.material == c.material && a.clipped == c.clipped &&
               (!a.clipped || a.clip == c.clip);
    };
    // Each pass handles one canvas's consecutive items, so nothing is ever reordered across
    // canvases.
    for (std::size_t begin = 0; begin < b.items.size();) {
        std::size_t end = begin;
        while (end < b.items.size() && b.items[end].unit == b.items[begin].unit) ++end;
        std::vector<const Batcher::Item*> keys;
        for (std::size_t i = begin; i < end; ++i) {
            Batcher::Item& it = b.items[i];
            int rank = -1;
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (sameKey(*keys[k], it)) {
                    rank = static_cast<int>(k);
                    break;
                }
            if (rank < 0) {
                rank = static_cast<int>(keys.size());
                // These pointers into the item list hold only until the sort below; from there on
                // the ranks are used instead.
                keys.push_back(&it);
            }
            it.keyRank = rank;
        }
        // With a single key the items already group together, so the pairwise overlap test,
        // quadratic in the item count, is skipped.
        if (keys.size() > 1) {
            for (std::size_t i = begin; i < end; ++i) {
                Batcher::Item& it = b.items[i];
                int depth = 0;
                for (std::size_t j = begin; j < i; ++j) {
                    const Batcher::Item& below = b.items[j];
                    if (!Overlaps(it.bounds, below.bounds)) continue;
                    // Say A uses texture 1, B with texture 2 lies over A, and C uses texture 1. If
                    // C overlaps neither, the depths are 0, 1, 0 and the order becomes A, C, B. If
                    // C overlaps B, its depth is 2 and it stays last.
                    depth = std::max(depth, below.depth + (below.keyRank == it.keyRank ? 0 : 1));
                }
                it.depth = depth;
            }
            std::stable_sort(b.items.begin() + static_cast<std::ptrdiff_t>(begin),
                             b.items.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const Batcher::Item& x, const Batcher::Item& y) {
                                 if (x.depth != y.depth) return x.depth < y.depth;
                                 return x.keyRank < y.keyRank;
                             });
        }
        begin = end;
    }

    bool clipped = false;
    Rect clip;
    for (const Batcher::Item& it : b.items) {
        // At most one clip rectangle is pushed at a time, because each item's clip is already the
        // intersection of all its masks. A change therefore pops the old one before pushing the
        // new.
        if (it.clipped != clipped || (clipped && !(it.clip == clip))) {
            if (clipped) list.PopClipRect();
            if (it.clipped) list.PushClipRect(it.clip);
            clipped = it.clipped;
            clip = it.clip;
        }
        if (!it.font) {
            list.AddTriangles(it.texture, std::span(b.vertices.data() + it.first, it.count),
                              std::span(b.indices.data() + it.firstIndex, it.indexCount),
                              it.material);
        } else {
            // The glyphs were already placed in pixels, which is why the layout is added at the
            // origin.
            b.run.glyphs.assign(b.glyphs.begin() + it.first,
                                b.glyphs.begin() + it.first + it.count);
            b.run.scale = it.scale;
            list.AddTextLayout(*it.font, b.run, {0, 0}, it.color, it.style);
        }
    }
    // Balances the last push, so the clip does not carry over to whatever is added to the list
    // next.
    if (clipped) list.PopClipRect();
    // Subtracts the commands that were in the list beforehand, so only this call's share is
    // reported.
    stats.drawCalls = list.Commands().size() - commandsBefore;
    // The list holds what it draws; the scratch space lets go of textures
    // and graphics until the next frame.
    b.Clear();
    return stats;
}

}  // namespace ph
