#include "game/ui/UIGuideMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// The spotlight, drawn over the mask's rectangle: uv runs 0..1 across it, so
// the fragment's place in the mask's local units is _MaskRect.xy + uv *
// _MaskRect.zw. Clear inside the target's box (half sizes _EXTENX,
// _EXTENY about _Center) and inside the circle of radius _Silder about it;
// the image's colour everywhere else. Edges are a pixel or so soft.
const char* GuideVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* GuideFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 _Center;
uniform float _EXTENX;
uniform float _EXTENY;
uniform float _Silder;
uniform vec4 _MaskRect;
void main() {
    vec2 p = _MaskRect.xy + vUv * _MaskRect.zw;
    vec2 d = abs(p - _Center.xy) - vec2(_EXTENX, _EXTENY);
    float soft = max(fwidth(p.x), 0.001) * 1.5;
    float outsideBox = smoothstep(-soft, soft, max(d.x, d.y));
    float outsideCircle = smoothstep(_Silder - soft, _Silder + soft, distance(p, _Center.xy));
    fragColor = vec4(vColor.rgb, vColor.a * min(outsideBox, outsideCircle));
}
)";

// Draws every live guide mask into the 2D overlay after the UI has filled
// it, so the spotlight lies over all windows. The UI's own image of the mask
// stays as the touch blocker and is not drawn (its tint is clear).
class GuideMaskDraw : public ph::FrameSystem {
public:
    static GuideMaskDraw& Instance() {
        static GuideMaskDraw draw;
        // After the UI system, so its canvases are in the overlay first.
        ph::UiSystem::Instance();
        ph::Engine::Install(draw);
        return draw;
    }
    void Step(ph::FramePhase phase) override {
        if (phase != ph::FramePhase::UiDraw) return;
        ph::Renderer* renderer = ph::Renderer::Current();
        if (!renderer) return;
        for (UIGuideMask* mask : masks) Draw(*mask, renderer->Overlay());
    }
    void Reset() override { masks.clear(); }

    std::vector<UIGuideMask*> masks;

private:
    static void Draw(UIGuideMask& mask, ph::DrawList2D& list) {
        if (!mask.maskImg || !mask.maskImg->IsActiveAndEnabled()) return;
        std::shared_ptr<ph::Material> material = mask.MaskMaterial();
        ph::RectTransform& rect = mask.maskImg->GetRectTransform();
        const ph::Rect local = rect.GetRect();
        material->SetVector("_MaskRect", {local.x, local.y, local.width, local.height});
        const std::array<ph::Vec2, 4> corners = rect.GetScreenCorners();
        const ph::Color32 color = ph::ToColor32(mask.maskImg->GetColor());
        const ph::Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        ph::Vertex2D vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {corners[static_cast<std::size_t>(i)], uvs[i], color};
        const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(ph::Texture::White(), vertices, indices, material);
    }
};

}  // namespace

void UIGuideMask::RegisterShader() {
    if (ph::ShaderLibrary::Find(ShaderName)) return;
    ph::ShaderSource source;
    source.kind = ph::ShaderKind::Quad;
    source.vertex = GuideVertex;
    source.fragment = GuideFragment;
    ph::ShaderLibrary::Register(ShaderName, std::move(source));
}

UIGuideMask::~UIGuideMask() = default;

ph::Result<void> UIGuideMask::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.ReadComponent("maskImg", maskImg); !r) return r;
    if (auto r = fields.Read("radius", radius); !r) return r;
    if (auto r = fields.Read("shrinkSeconds", shrinkSeconds); !r) return r;
    return {};
}

void UIGuideMask::Awake() {
    if (!maskImg) maskImg = CachedNode()->GetComponent<ph::UiImage>();
    if (maskImg) maskImg->SetTintColor({1, 1, 1, 0});
}

void UIGuideMask::OnEnable() {
    RegisterShader();
    std::vector<UIGuideMask*>& masks = GuideMaskDraw::Instance().masks;
    if (std::find(masks.begin(), masks.end(), this) == masks.end()) masks.push_back(this);
}

void UIGuideMask::OnDisable() {
    std::erase(GuideMaskDraw::Instance().masks, this);
}

std::shared_ptr<ph::Material> UIGuideMask::MaskMaterial() {
    if (!material_) {
        material_ = ph::Material::Create(ShaderName, "GuideMask");
        material_->SetBlend(ph::BlendMode::Transparent);
    }
    return material_;
}

ph::Vec2 UIGuideMask::WordToMaskPos(const ph::Vec3& worldPos) const {
    ph::Vec2 local{0, 0};
    if (maskImg)
        ph::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            maskImg->GetRectTransform(), {worldPos.x, worldPos.y}, nullptr, local);
    return local;
}

void UIGuideMask::Show(ph::RectTransform* target, std::function<void()> shrinkEnd) {
    onShrinkEnd = std::move(shrinkEnd);
    if (!target || !maskImg) return;
    std::shared_ptr<ph::Material> material = MaskMaterial();
    const std::array<ph::Vec3, 4> c = target->GetWorldCorners();  // bl, tl, tr, br
    extenY = glm::distance(WordToMaskPos(c[0]), WordToMaskPos(c[1])) / 2;
    extenX = glm::distance(WordToMaskPos(c[0]), WordToMaskPos(c[3])) / 2;
    material->SetFloat("_EXTENX", extenX);
    material->SetFloat("_EXTENY", extenY);
    const ph::Vec2 center =
        WordToMaskPos({c[0].x + (c[3].x - c[0].x) / 2, c[0].y + (c[1].y - c[0].y) / 2, 0});
    material->SetVector("_Center", {center.x, center.y, 0, 0});
    // Not reset first: the starting circle never shrinks between shows.
    for (const ph::Vec3& corner : maskImg->GetRectTransform().GetWorldCorners())
        circleRadius = std::max(circleRadius, glm::distance(WordToMaskPos(corner), center));
    material->SetFloat("_Silder", circleRadius);
    ph::Routines::StopAll(*this);
    if (IsActiveAndEnabled()) ph::Routines::Start(*this, Shrink());
}

ph::Routine UIGuideMask::Shrink() {
    timer = 0;
    while (timer < shrinkSeconds) {
        co_await ph::EndOfFrame();
        timer += ph::Time::DeltaTime();
        const float t = std::clamp(shrinkSeconds > 0 ? timer / shrinkSeconds : 1.0f, 0.0f, 1.0f);
        currentRadius = circleRadius + (radius - circleRadius) * t;
        MaskMaterial()->SetFloat("_Silder", currentRadius);
    }
    if (onShrinkEnd) onShrinkEnd();
}

void UIGuideMask::ShrinkEnd() {
    if (onShrinkEnd) onShrinkEnd();
}
