/*
 * Switches one optional object with the toggle; when gaTarget is null, a change does nothing.
 */
#include "game/util/widgets/ToggleObjectVisible.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"

void ToggleObjectVisible::OnToggleChanged(bool isOn) {
    if (gaTarget) gaTarget->SetActive(isOn);
}

ph::Result<void> ToggleObjectVisible::ReadFields(const ph::PrefabFields& fields) {
    return fields.Read("gaTarget", gaTarget);
}
