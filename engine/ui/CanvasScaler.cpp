/*
 * Turns the screen's pixel size into a scale and hands it to the Canvas on the same node. The
 * setters only store a limited value; the canvas keeps its old scale until Apply runs. Apply and
 * UiSize both go through ComputeScale, so the scale and the reported size agree.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"

namespace ph {

CanvasScaler::CanvasScaler() {
    SetReceivesUpdates(false);
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    // At least 1 on each axis, because ComputeScale divides by both.
    referenceResolution_ = glm::max(resolution, Vec2(1));
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

void CanvasScaler::SetScaleFactor(float factor) {
    // Kept above zero because UiSize divides by the scale.
    constantScale_ = std::max(factor, 1e-4f);
}

float CanvasScaler::ComputeScale(float width, float height) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    // The floor of 1 pixel keeps the logarithm finite for a screen of size zero.
    const float logW = std::log2(std::max(width, 1.0f) / referenceResolution_.x);
    const float logH = std::log2(std::max(height, 1.0f) / referenceResolution_.y);
    // A 2160 x 1920 screen with a 1080 x 1920 reference has logs 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match_);
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>())
        canvas->SetScaleFactor(ComputeScale(static_cast<float>(Screen::Width()),
                                            static_cast<float>(Screen::Height())));
}

Vec2 CanvasScaler::UiSize() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float s = ComputeScale(w, h);
    return {w / s, h / s};
}

void CanvasScaler::OnEnable() {
    Apply();
}

Result<void> CanvasScaler::ReadFields(const PrefabFields& fields) {
    static constexpr std::string_view modes[] = {"constantPixelSize", "scaleWithScreenSize"};
    if (auto r = uifields::ReadEnum(fields, "uiScaleMode", modes, mode_); !r) return r;
    // Read into a local and passed through the setter, so prefab values get the same limits.
    Vec2 reference = referenceResolution_;
    if (auto r = fields.Read("referenceResolution", reference); !r) return r;
    SetReferenceResolution(reference);
    float match = match_;
    if (auto r = fields.Read("matchWidthOrHeight", match); !r) return r;
    SetMatchWidthOrHeight(match);
    float scale = constantScale_;
    if (auto r = fields.Read("scaleFactor", scale); !r) return r;
    SetScaleFactor(scale);
    return {};
}

}  // namespace ph
