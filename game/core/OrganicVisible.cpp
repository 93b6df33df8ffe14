/*
 * Compares the account flag with the authored `visible` once at start, showing the object when the
 * two agree.
 */
#include "game/core/OrganicVisible.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "game/core/FlowServices.h"

void OrganicVisible::Start() {
    GetNode()->SetActive((UserInfoStandIn::N1 == 1) != !visible);
}

ph::Result<void> OrganicVisible::ReadFields(const ph::PrefabFields& fields) {
    return fields.Read("visible", visible);
}
