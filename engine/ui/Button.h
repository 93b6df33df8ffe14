// Button: a Selectable that runs onClick when it is clicked (pointer down
// and up over it) while interactable. onClick's listeners run in the order
// they were added, in the UI input step of the frame (before Update).
// The pointer events arrive in this order: enter, down, up, click, and exit
// when the pointer leaves (with touch, right after the click).
#pragma once

#include "engine/ui/Selectable.h"

namespace ph {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;
    // Every click that reached the button, interactable or not, before
    // onClick (for hooks that watch presses).
    UiEvent<const PointerEventData&> onPointerClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Runs onClick as a click would (when interactable).
    void Press();

protected:
    Result<void> ReadFields(const PrefabFields& fields) override;
};

}  // namespace ph
