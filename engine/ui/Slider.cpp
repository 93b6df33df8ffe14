/*
 * Converts a number in a range into anchors for the fill and handle, and a pointer position back
 * into that number. Value changes go through Set, which limits the value, moves the visuals and
 * then tells listeners if asked to. Presses and drags take the route SetFromPointer,
 * SetNormalizedValue, SetValue, Set, so they obey the same rules as code that sets the value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFields.h"

namespace ph {

void Slider::SetMinValue(float v) {
    min_ = v;
    // Passing the stored value through Set again fits it to the new bound, which can notify: with
    // a value of 2, raising the minimum to 5 makes it 5 and runs onValueChanged.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero below. Swapped bounds work: from 10 to 0, a value of 2.5
    // gives -7.5 / -10 = 0.75.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its low bound first, while min_ may be larger than max_ for a slider that
    // runs backwards.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN and both infinities go to the lower bound, so positive infinity does not mean full.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    // Compared after limiting, so asking for 12 when the value already sits at a maximum of 10
    // notifies nobody.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

// Separate from Selectable::UpdateVisuals(bool), which handles the tint; this one hides that name
// inside Slider but does not override it.
void Slider::UpdateVisuals() {
    const int axis = Horizontal() ? 0 : 1;
    const float t = NormalizedValue();
    if (fillRect_) {
        Vec2 lo{0, 0}, hi{1, 1};
        // At t = 0.3 the fill spans 0 to 0.3 along the axis, or 0.7 to 1 when reversed. The other
        // axis keeps its full span.
        if (Reversed())
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fillRect_->SetAnchors(lo, hi);
    }
    if (handleRect_) {
        Vec2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = Reversed() ? 1 - t : t;
        handleRect_->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so the pointer is measured in the fill's parent to make
    // the fill's edge land under it. The handle's parent and then the slider's own rectangle are
    // the fallbacks.
    if (fillRect_ && fillRect_->GetNode()->Parent())
        area = fillRect_->GetNode()->Parent()->GetComponent<RectTransform>();
    if (!area && handleRect_ && handleRect_->GetNode()->Parent())
        area = handleRect_->GetNode()->Parent()->GetComponent<RectTransform>();
    if (!area) area = GetNode()->GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, local))
        return;
    const Rect r = area->GetRect();
    const int axis = Horizontal() ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With a left edge at -100, a width of 200 and a local x of 50, t is 0.75, or 0.25 once
    // reversed. Points beyond the ends are held at 0 or 1.
    float t = (local[axis] - r.Min()[axis]) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base runs first, so the pressed state and the onPointerDown listeners come before the
    // value changes.
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

Result<void> Slider::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadSelectableFields(fields); !r) return r;
    if (auto r = fields.Read("minValue", min_); !r) return r;
    if (auto r = fields.Read("maxValue", max_); !r) return r;
    if (auto r = fields.Read("wholeNumbers", wholeNumbers_); !r) return r;
    static constexpr std::string_view directions[] = {"leftToRight", "rightToLeft", "bottomToTop",
                                                      "topToBottom"};
    if (auto r = uifields::ReadEnum(fields, "direction", directions, direction_); !r) return r;
    if (auto r = uifields::ReadRect(fields, "fillRect", fillRect_); !r) return r;
    if (auto r = uifields::ReadRect(fields, "handleRect", handleRect_); !r) return r;
    // The value is read after the bounds and wholeNumbers because Set limits it by them. Loading
    // does not notify.
    float v = value_;
    if (auto r = fields.Read("value", v); !r) return r;
    Set(v, false);
    return {};
}

}  // namespace ph
