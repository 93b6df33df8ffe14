/*
 * Sends clicks and direct Press calls through one check, made after the onPointerClick listeners,
 * which can still block onClick.
 */
#include "engine/ui/Button.h"

namespace ph {

void Button::OnPointerClick(const PointerEventData& e) {
    onPointerClick.Invoke(e);
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

Result<void> Button::ReadFields(const PrefabFields& fields) {
    return ReadSelectableFields(fields);
}

}  // namespace ph
