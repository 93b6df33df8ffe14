/*
 * Sizes and places a root canvas from the screen or its camera, and enters enabled canvases in
 * UiSystem. The setters only store values; UpdatePlacement turns them into the node's transform
 * and the rectangle's fields. A nested canvas skips placement and takes its camera and scale
 * factor from the root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace ph {

Canvas::Canvas() {
    SetReceivesUpdates(false);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
}

void Canvas::SetScaleFactor(float factor) {
    // The floor keeps the factor above zero, since UpdatePlacement divides the screen size by it.
    scaleFactor_ = std::max(factor, 1e-4f);
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

// The walk goes on to the top, so the outermost enabled canvas wins; disabled ones are passed
// over.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return *root;
}

// Null in overlay mode, and also when the root's camera is missing or inactive; UpdatePlacement
// then places the canvas in screen pixels.
Camera* Canvas::EffectiveCamera() const {
    const Canvas& root = const_cast<Canvas*>(this)->RootCanvas();
    if (root.renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* c = root.worldCamera_;
    return c && c->GetNode() && c->IsActiveAndEnabled() ? c : nullptr;
}

float Canvas::PixelsPerUnit() const {
    return const_cast<Canvas*>(this)->RootCanvas().scaleFactor_;
}

void Canvas::UpdatePlacement() {
    if (!IsRootCanvas()) return;
    Node& node = *GetNode();
    // Must run before scaleFactor_ is read below, so that a factor it sets counts in this pass.
    if (CanvasScaler* scaler = node.GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        scaler->Apply();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float f = scaleFactor_;

    RectTransform& rt = RectTransform::Of(node);
    rt.anchorMin_ = {0, 0};
    rt.anchorMax_ = {0, 0};
    rt.pivot_ = {0.5f, 0.5f};
    // At 1920 x 1080 with factor 2 the rectangle is 960 x 540 units, and the node scale of 2
    // brings it back to full size.
    rt.sizeDelta_ = {w / f, h / f};

    Vec3 position{w * 0.5f, h * 0.5f, 0};
    Quat rotation = IdentityQuat();
    float scale = f;
    if (const Camera* camera = EffectiveCamera()) {
        // The canvas plane fills the camera's view at planeDistance; one
        // screen pixel is 2 * orthographicSize / viewport height world units.
        const Rect px = camera->PixelRect();
        position = camera->ScreenToWorldPoint(
            {px.x + px.width * 0.5f, px.y + px.height * 0.5f, planeDistance_});
        rotation = camera->GetNode()->Rotation();
        // With orthographic size 5, a viewport 1000 pixels high and factor 2, one canvas unit is
        // 0.02 world units.
        scale = f * 2.0f * camera->OrthographicSize() / std::max(px.height, 1.0f);
    }
    if (Node* parent = node.Parent()) {
        node.SetPosition(position);
        node.SetRotation(rotation);
        // Dividing by the parent's scale cancels it: a wanted 0.02 under a parent scaled by 2
        // becomes 0.01 locally. Near-zero axes divide by 1 instead.
        const Vec3 ps = parent->LossyScale();
        auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : v; };
        const Vec3 s{scale / safe(ps.x), scale / safe(ps.y), scale / safe(ps.z)};
        if (node.LocalScale() != s) node.SetLocalScale(s);
    } else if (node.LocalPosition() != position || node.LocalRotation() != rotation ||
               node.LocalScale() != Vec3(scale)) {
        node.SetLocalPlacement(position, rotation, Vec3(scale));
    }
    // Read back from the node because under a parent the local position can differ from the
    // computed world one.
    const Vec3& p = node.LocalPosition();
    rt.anchoredPosition_ = {p.x, p.y};
    rt.lastPlaced_ = {p.x, p.y};
    rt.placed_ = true;
}

void Canvas::OnEnable() {
    // Entered before its rectangle, so the rectangle knows the canvas places it.
    UiSystem::Instance().AddCanvas(*this);
    UiSystem::Instance().AddPart(*this);
    RectTransform::Of(*GetNode());
    UpdatePlacement();
}

void Canvas::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) {
        s->RemoveCanvas(*this);
        s->RemovePart(*this);
    }
}

// The first failing field ends the read, leaving the later ones as they were.
Result<void> Canvas::ReadFields(const PrefabFields& fields) {
    static constexpr std::string_view modes[] = {"overlay", "camera"};
    if (auto r = uifields::ReadEnum(fields, "renderMode", modes, renderMode_); !r) return r;
    if (auto r = fields.ReadComponent("worldCamera", worldCamera_); !r) return r;
    if (auto r = fields.Read("planeDistance", planeDistance_); !r) return r;
    if (auto r = fields.Read("sortingOrder", sortingOrder_); !r) return r;
    if (auto r = fields.Read("overrideSorting", overrideSorting_); !r) return r;
    return {};
}

}  // namespace ph
