// Selectable: the base of the controls the player presses (Button, Toggle,
// Slider, InputField). It is interactable or not (its own switch and every
// CanvasGroup above it), follows the pointer through the states normal,
// highlighted (pointer over it), pressed and disabled, and tints its target
// graphic by state (ColorTint). It also offers the pointer events as
// listener lists, so other code can hook a control without a component of
// its own: onPointerEnter, onPointerExit, onPointerDown, onPointerUp.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTypes.h"

namespace ph {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    // The control that took the last press stays selected; on a touch screen
    // a lasting tint after a tap looks like a fault, so it is plain by default.
    Color selectedColor{1, 1, 1, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    // Seconds (unscaled) a tint takes to change.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    Selectable();

    // The control's own switch (CanvasGroups can still switch it off).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own switch and every group above it.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    // The graphic the tint goes to; by default the graphic on this node.
    Graphic* TargetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    SelectionState CurrentState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    // True while the input dispatcher has this control selected.
    bool IsSelected() const { return selected_; }

    UiEvent<const PointerEventData&> onPointerEnter;
    UiEvent<const PointerEventData&> onPointerExit;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    // The dispatcher selects the control that took the last press (an input
    // field then takes typing) and deselects it on a press elsewhere.
    virtual void OnSelect();
    virtual void OnDeselect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Result<void> ReadSelectableFields(const PrefabFields& fields);
    // Applies the tint of the current state (at once when `instant`).
    void UpdateVisuals(bool instant);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Graphic* targetGraphic_ = nullptr;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    Color tintFrom_{1, 1, 1, 1};
    Color tintTo_{1, 1, 1, 1};
    float tintTime_ = 0;
};

}  // namespace ph
