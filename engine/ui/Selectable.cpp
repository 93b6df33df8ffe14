/*
 * Tracks pointer, selection and enable events as flags, and fades a target graphic's tint to match
 * them. Each event handler changes its flag and then calls UpdateVisuals, which asks CurrentState
 * for the state and sets the colour to reach. Update then moves the tint there frame by frame on
 * unscaled time. Pointer handlers invoke their listeners last, so a listener that asks for the
 * state sees the new one. OnEnable applies the tint without a fade.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFields.h"

namespace ph {

Selectable::Selectable() = default;

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // While inactive only the switch is stored; OnEnable applies the matching tint later.
    if (IsActiveAndEnabled()) UpdateVisuals(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(*GetNode());
}

SelectionState Selectable::CurrentState() const {
    // The order of these tests is the priority. A press held while the pointer slides off is no
    // longer Pressed, but it becomes Pressed again if the pointer returns, because pointerDown_ is
    // cleared only by OnPointerUp or OnDisable.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
    pointerInside_ = true;
    UpdateVisuals(false);
    onPointerEnter.Invoke(e);
}

void Selectable::OnPointerExit(const PointerEventData& e) {
    pointerInside_ = false;
    UpdateVisuals(false);
    onPointerExit.Invoke(e);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    pointerDown_ = true;
    UpdateVisuals(false);
    onPointerDown.Invoke(e);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    pointerDown_ = false;
    UpdateVisuals(false);
    onPointerUp.Invoke(e);
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateVisuals(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateVisuals(false);
}

void Selectable::Awake() {
    // A graphic that was already assigned wins over the one on this node.
    if (!targetGraphic_) targetGraphic_ = GetNode()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisuals(true);
}

void Selectable::OnDisable() {
    // Clearing the flags keeps a control that is disabled in mid-press from coming back as Pressed
    // or Selected.
    pointerInside_ = false;
    pointerDown_ = false;
    selected_ = false;
    if (transition_ == Transition::ColorTint && targetGraphic_) {
        targetGraphic_->SetTintColor({1, 1, 1, 1});
        tintTo_ = tintFrom_ = {1, 1, 1, 1};
        tintTime_ = 0;
    }
}

void Selectable::UpdateVisuals(bool instant) {
    if (transition_ != Transition::ColorTint || !targetGraphic_) return;
    Color c;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    const float m = colors_.colorMultiplier;
    // The multiplier also scales alpha, and each channel stops at 1: with a multiplier of 1.5, a
    // pressed 0.78 gives 1.17 and becomes 1, while a disabled alpha of 0.5 becomes 0.75.
    c = {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
         std::min(c.a * m, 1.0f)};
    // An unchanged target lets a running fade finish instead of restarting it. An instant call
    // goes on, to end any fade and write the colour.
    if (c == tintTo_ && !instant) return;
    tintTo_ = c;
    if (instant || colors_.fadeDuration <= 0) {
        tintFrom_ = c;
        tintTime_ = 0;
        targetGraphic_->SetTintColor(c);
        return;
    }
    // Starting from the tint now shown avoids a jump when a new state interrupts a fade.
    tintFrom_ = targetGraphic_->TintColor();
    tintTime_ = colors_.fadeDuration;
}

void Selectable::Update() {
    // A canvas group above may switch the control off without telling it.
    if (transition_ == Transition::ColorTint && targetGraphic_) {
        const bool disabledNow = !IsInteractable();
        if (disabledNow != (tintTo_ == colors_.disabledColor)) UpdateVisuals(false);
    }
    if (tintTime_ <= 0 || !targetGraphic_) return;
    tintTime_ = std::max(0.0f, tintTime_ - Time::UnscaledDeltaTime());
    // With a fadeDuration of 0.1 and 0.075 left, t is 0.25. At 0 left t is 1, so the fade ends on
    // tintTo_ itself.
    const float t = colors_.fadeDuration > 0 ? 1 - tintTime_ / colors_.fadeDuration : 1;
    targetGraphic_->SetTintColor(Lerp(tintFrom_, tintTo_, t));
}

Result<void> Selectable::ReadSelectableFields(const PrefabFields& fields) {
    if (auto r = fields.Read("interactable", interactable_); !r) return r;
    static constexpr std::string_view transitions[] = {"none", "colorTint"};
    if (auto r = uifields::ReadEnum(fields, "transition", transitions, transition_); !r) return r;
    if (auto r = fields.ReadComponent("targetGraphic", targetGraphic_); !r) return r;
    if (auto r = uifields::ReadColor(fields, "normalColor", colors_.normalColor); !r) return r;
    if (auto r = uifields::ReadColor(fields, "highlightedColor", colors_.highlightedColor); !r)
        return r;
    if (auto r = uifields::ReadColor(fields, "pressedColor", colors_.pressedColor); !r) return r;
    if (auto r = uifields::ReadColor(fields, "selectedColor", colors_.selectedColor); !r) return r;
    if (auto r = uifields::ReadColor(fields, "disabledColor", colors_.disabledColor); !r) return r;
    if (auto r = fields.Read("colorMultiplier", colors_.colorMultiplier); !r) return r;
    if (auto r = fields.Read("fadeDuration", colors_.fadeDuration); !r) return r;
    return {};
}

}  // namespace ph
