/*
 * Holds what drawn elements share: access to their rectangle and canvas, the combined draw colour,
 * a rectangle hit test and the fields common to their prefabs. A graphic is listed with the UI
 * system between OnEnable and OnDisable, so subclasses overriding those must call them.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace ph {

Graphic::Graphic() {
    SetReceivesUpdates(false);
}

void Graphic::Awake() {
    RectTransform::Of(*GetNode());
}

void Graphic::OnEnable() {
    UiSystem::Instance().AddPart(*this);
}

void Graphic::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

RectTransform& Graphic::GetRectTransform() const {
    // The cached pointer is trusted only while the global generation stands still; once it has
    // moved, the transform is looked up again before being dereferenced.
    if (!rect_ || rectGeneration_ != RectTransform::Generation()) {
        rect_ = &RectTransform::Of(*GetNode());
        rectGeneration_ = RectTransform::Generation();
    }
    return *rect_;
}

Canvas* Graphic::GetCanvas() const {
    return GetRectTransform().GetCanvas();
}

Color Graphic::DrawColor() const {
    const float a = CanvasGroup::AlphaAt(*GetNode());
    // Groups affect alpha only: colour alpha 0.8, tint alpha 0.5 and groups at 0.5 draw at 0.2.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * a};
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint);
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* camera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint,
                                                              camera);
}

void Graphic::GlyphStyle(Color& outline, float& outlineWidth, Color& shadow,
                         Vec2& shadowOffset) const {
    // Every output is written, so a caller need not initialise them; the defaults mean no outline
    // and no shadow.
    outline = {0, 0, 0, 0};
    outlineWidth = 0;
    shadow = {0, 0, 0, 0};
    shadowOffset = {0, 0};
}

Result<void> Graphic::ReadGraphicFields(const PrefabFields& fields) {
    if (auto r = uifields::ReadColor(fields, "color", color_); !r) return r;
    if (auto r = fields.Read("raycastTarget", raycastTarget_); !r) return r;
    return {};
}

}  // namespace ph
