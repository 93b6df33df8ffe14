/*
 * Resizes a node's rectangle to the minimum or preferred size that LayoutElement reports, one axis
 * at a time. The setters only store a mode; the rectangle changes when Fit runs. Enabling puts the
 * fitter in the UI system's list of parts and disabling takes it out.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace ph {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    horizontal_ = mode;
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    vertical_ = mode;
}

void ContentSizeFitter::Fit() {
    Node& node = *GetNode();
    RectTransform& rt = RectTransform::Of(node);
    // Width first: a wrapped text's height follows from its width.
    for (int axis = 0; axis < 2; ++axis) {
        // Axis 0 is horizontal and 1 vertical; the cast to RectAxis below relies on the same
        // numbering.
        const FitMode mode = axis == 0 ? horizontal_ : vertical_;
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::PreferredSize ? LayoutElement::PreferredSize(node, axis)
                                                          : LayoutElement::MinSize(node, axis);
        const float now = axis == 0 ? rt.Size().x : rt.Size().y;
        // An axis that already has the right size is not written again.
        if (now != size) rt.SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), size);
    }
}

void ContentSizeFitter::OnEnable() {
    // Called for its side effect: it adds the RectTransform when the node has none.
    RectTransform::Of(*GetNode());
    UiSystem::Instance().AddPart(*this);
}

void ContentSizeFitter::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

Result<void> ContentSizeFitter::ReadFields(const PrefabFields& fields) {
    static constexpr std::string_view modes[] = {"unconstrained", "minSize", "preferredSize"};
    if (auto r = uifields::ReadEnum(fields, "horizontalFit", modes, horizontal_); !r) return r;
    if (auto r = uifields::ReadEnum(fields, "verticalFit", modes, vertical_); !r) return r;
    return {};
}

}  // namespace ph
