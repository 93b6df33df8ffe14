// Slider: a value between minValue and maxValue shown by a fill rectangle
// (its right edge, or the edge the direction names, at the value) and a
// handle; the player sets it by pressing on the slider and dragging. A time
// bar is a non-interactable slider driven by code. onValueChanged runs with
// the new value whenever it changes (not for SetValueWithoutNotify).
#pragma once

#include "engine/ui/Selectable.h"

namespace ph {

class Slider : public Selectable, public DragHandler {
public:
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    // The fill, stretched from the start of its parent to the value.
    RectTransform* FillRect() const { return fillRect_; }
    void SetFillRect(RectTransform* rect);
    // The handle, anchored at the value within its parent.
    RectTransform* HandleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* rect);

    UiEvent<float> onValueChanged;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    // Puts the fill and handle where the value is.
    void UpdateVisuals();

protected:
    void OnEnable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);
    bool Horizontal() const {
        return direction_ == SliderDirection::LeftToRight ||
               direction_ == SliderDirection::RightToLeft;
    }
    bool Reversed() const {
        return direction_ == SliderDirection::RightToLeft ||
               direction_ == SliderDirection::TopToBottom;
    }

    float min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
};

}  // namespace ph
