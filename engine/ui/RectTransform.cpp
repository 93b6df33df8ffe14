/*
 * Computes a node's rectangle from its parent's rectangle and keeps the node's local position in
 * step with it. Sizes are not stored: GetRect asks ParentRect, which asks the parent's GetRect,
 * and so on up the tree. Setters first call Adopt, to take in a move made from outside, then
 * change their values and call Place, which writes the position and remembers it in lastPlaced_. A
 * file-wide generation number, raised whenever a rectangle is made or destroyed, tells each one
 * when its cached parent pointer must be looked up again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace ph {

namespace {
// A root canvas places its own node; its rectangle must not.
bool PlacedByCanvas(const Node& node) {
    const NodeParts* p = UiSystem::Instance().PartsOf(node);
    return p && p->canvas && p->canvas->IsRootCanvas();
}
}  // namespace

namespace {
// Starts above the 0 that a new rectangle's parentGeneration_ holds, so a fresh cache never counts
// as current.
std::uint64_t g_generation = 1;
}  // namespace

RectTransform::RectTransform() {
    SetReceivesUpdates(false);
    ++g_generation;
}

// Other rectangles may hold this one in parentRect_; the new number makes them look up again
// before they use that pointer.
RectTransform::~RectTransform() {
    ++g_generation;
}

std::uint64_t RectTransform::Generation() {
    return g_generation;
}

RectTransform* RectTransform::Create(std::string name, Node* parent) {
    Scene& scene = parent ? parent->GetScene() : Engine::GetScene();
    Node* node = scene.CreateNode(std::move(name), parent);
    return node->AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(Node& node) {
    if (RectTransform* r = node.GetComponent<RectTransform>()) return *r;
    return *node.AddComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
    const Node* parent = GetNode()->Parent();
    if (!parent) return {};
    // A null result is cached too, so a parent without a rectangle is not searched again until the
    // generation or the parent changes.
    if (parent != parentFor_ || parentGeneration_ != g_generation) {
        parentRect_ = parent->GetComponent<RectTransform>();
        parentFor_ = parent;
        parentGeneration_ = g_generation;
    }
    return parentRect_ ? parentRect_->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    const Rect parent = ParentRect();
    // For a parent 800 wide, anchors 0.25 and 0.75 and sizeDelta -20, the width is 800 * 0.5 - 20
    // = 380; with pivot 0.5 the left edge is then at -190.
    const Vec2 size = Vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::Size() const {
    const Rect r = GetRect();
    return {r.width, r.height};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // In a parent with x -400 and width 800, anchors 0 and 1 with pivot 0.5 give anchor 0.5, so
    // the reference x is -400 + 400 = 0.
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.Min() + Vec2(parent.width, parent.height) * anchor;
}

bool RectTransform::MovedExternally() const {
    // Before the first placement lastPlaced_ means nothing, so no move can be told from it.
    if (!placed_) return false;
    const Vec3& p = GetNode()->LocalPosition();
    return p.x != lastPlaced_.x || p.y != lastPlaced_.y;
}

// Turns an outside move into a new anchoredPosition_. Setters must call it before they touch
// anchors or pivot, because the reference point has to come from the values the node was placed
// with. It is const, working on mutable fields, so that AnchoredPosition can call it on a read.
void RectTransform::Adopt() const {
    if (!MovedExternally()) return;
    const Vec3& p = GetNode()->LocalPosition();
    anchoredPosition_ = Vec2(p.x, p.y) - AnchorReference(ParentRect());
    lastPlaced_ = {p.x, p.y};
}

void RectTransform::Place() {
    Node& node = *GetNode();
    if (PlacedByCanvas(node)) return;
    Adopt();
    // A rectangle added to a node that was already placed keeps the node
    // where it is, unless its own values were given first.
    if (!placed_ && !given_) {
        const Vec3& p = node.LocalPosition();
        anchoredPosition_ = Vec2(p.x, p.y) - AnchorReference(ParentRect());
    }
    const Vec2 at = AnchorReference(ParentRect()) + anchoredPosition_;
    const Vec3& p = node.LocalPosition();
    // Only x and y belong to the rectangle; the node keeps its z. After the first placement an
    // unchanged position is not written again.
    if (!placed_ || p.x != at.x || p.y != at.y) node.SetLocalPosition({at.x, at.y, p.z});
    // Must hold exactly what was written, since MovedExternally compares without a tolerance.
    lastPlaced_ = at;
    placed_ = true;
}

void RectTransform::ApplyPosition() {
    Place();
}

Vec2 RectTransform::AnchoredPosition() const {
    Adopt();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Adopt();
    given_ = true;
    anchorMin_ = v;
    Place();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Adopt();
    given_ = true;
    anchorMax_ = v;
    Place();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Adopt();
    given_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
    Place();
}

void RectTransform::SetPivot(Vec2 v) {
    Adopt();
    given_ = true;
    pivot_ = v;
    Place();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Adopt();
    given_ = true;
    sizeDelta_ = v;
    Place();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Adopt();
    given_ = true;
    anchoredPosition_ = v;
    Place();
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Adopt();
    given_ = true;
    // Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, raising the
    // offset by 10 takes 10 from sizeDelta_ and adds 5 to the position, so OffsetMax changes by 5
    // - 5 = 0.
    const Vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vec2(1) - pivot_);
    Place();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Adopt();
    given_ = true;
    // The mirror case: the size grows by the offset and the position moves by the pivot's share,
    // which leaves OffsetMin as it was.
    const Vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Place();
}

void RectTransform::SetFillParent() {
    Adopt();
    given_ = true;
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    Vec2 d = sizeDelta_;
    // Solves the size formula of GetRect for sizeDelta: a size of 600 in a parent of 800 with
    // anchors 0 and 1 needs 600 - 800 = -200.
    d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vec3(r.x, r.y, 0), Vec3(r.x, r.y + r.height, 0), Vec3(r.x + r.width, r.y + r.height, 0),
            Vec3(r.x + r.width, r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> c = GetLocalCorners();
    for (Vec3& p : c) p = GetNode()->TransformPoint(p);
    return c;
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    const std::array<Vec3, 4> world = GetWorldCorners();
    const Canvas* canvas = GetCanvas();
    const Camera* camera = canvas ? canvas->EffectiveCamera() : nullptr;
    std::array<Vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
    return out;
}

Rect RectTransform::ScreenRect() const {
    // A turned node's corners are not in line with the screen axes, so the bounds are taken over
    // all four.
    const std::array<Vec2, 4> c = GetScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::GetCanvas() const {
    // The search begins at this node itself and passes over disabled canvases.
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void RectTransform::MarkLayoutForRebuild() {
    // Every canvas is rebuilt each frame before it takes input and before it
    // is drawn, so asking is enough; ForceRebuildLayoutImmediate is the way
    // to have sizes within the same step.
}

void RectTransform::OnEnable() {
    UiSystem::Instance().AddPart(*this);
    Place();
}

void RectTransform::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

// Writes the fields directly without placing the node; a later Place applies them together.
Result<void> RectTransform::ReadFields(const PrefabFields& fields) {
    if (auto r = fields.Read("anchorMin", anchorMin_); !r) return r;
    if (auto r = fields.Read("anchorMax", anchorMax_); !r) return r;
    if (auto r = fields.Read("pivot", pivot_); !r) return r;
    if (auto r = fields.Read("sizeDelta", sizeDelta_); !r) return r;
    if (auto r = fields.Read("anchoredPosition", anchoredPosition_); !r) return r;
    // Offsets are another view of the size and position, applied after them.
    Vec2 offsetMin = OffsetMin(), offsetMax = OffsetMax();
    // Both start from the values just read, so a prefab that gives one offset keeps the other
    // corner.
    if (auto r = fields.Read("offsetMin", offsetMin); !r) return r;
    if (auto r = fields.Read("offsetMax", offsetMax); !r) return r;
    if (fields.Has("offsetMin") || fields.Has("offsetMax")) {
        // Solve both at once: size = max - min, position from the pivot.
        sizeDelta_ = offsetMax - offsetMin;
        // Offsets of 10 and -10 give sizeDelta_ -20, and with pivot 0.5 a position of 10 - 10 = 0.
        anchoredPosition_ = offsetMin + sizeDelta_ * pivot_;
    }
    // Clearing this stops Adopt from taking the node's old position for an outside move, and
    // given_ stops Place from deriving anchoredPosition_ from it.
    placed_ = false;
    given_ = true;
    return {};
}

}  // namespace ph
