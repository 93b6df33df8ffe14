/*
 * Reads the authored `pos` from the prefab and, in plain mode only, applies its x and y once at
 * start; z is ignored.
 */
#include "game/core/OrganicPosition.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FlowServices.h"

void OrganicPosition::Start() {
    if (UserInfoStandIn::N1 != 1) return;
    if (auto* rect = GetComponent<ph::RectTransform>()) rect->SetAnchoredPosition({pos.x, pos.y});
}

ph::Result<void> OrganicPosition::ReadFields(const ph::PrefabFields& fields) {
    return fields.Read("pos", pos);
}
