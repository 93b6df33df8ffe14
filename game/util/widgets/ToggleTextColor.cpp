/*
 * Recolours an optional label on each toggle change; both colours default to white, so set at
 * least one to see a difference.
 */
#include "game/util/widgets/ToggleTextColor.h"

#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"

void ToggleTextColor::OnToggleChanged(bool isOn) {
    if (txtTarget) txtTarget->SetColor(isOn ? colorOn : colorOff);
}

ph::Result<void> ToggleTextColor::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.ReadComponent("txtTarget", txtTarget); !r) return r;
    if (auto r = fields.Read("colorOn", colorOn); !r) return r;
    return fields.Read("colorOff", colorOff);
}
