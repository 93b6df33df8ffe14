/*
 * Switches two objects in opposition as the toggle changes; each is optional, so either can be
 * used alone.
 */
#include "game/util/widgets/ToggleObjectVisibleAndInvisible.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"

void ToggleObjectVisibleAndInvisible::OnToggleChanged(bool isOn) {
    if (gaOnTarget) gaOnTarget->SetActive(isOn);
    if (gaOffTarget) gaOffTarget->SetActive(!isOn);
}

ph::Result<void> ToggleObjectVisibleAndInvisible::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("gaOnTarget", gaOnTarget); !r) return r;
    return fields.Read("gaOffTarget", gaOffTarget);
}
