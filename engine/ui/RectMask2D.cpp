/*
 * Registers the node's mask with UiSystem while it is enabled and takes it out again on disable,
 * with updates turned off.
 */
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"

namespace ph {

RectMask2D::RectMask2D() {
    SetReceivesUpdates(false);
}

void RectMask2D::OnEnable() {
    UiSystem::Instance().AddPart(*this);
}

void RectMask2D::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

Result<void> RectMask2D::ReadFields(const PrefabFields& fields) {
    (void)fields;
    return {};
}

}  // namespace ph
