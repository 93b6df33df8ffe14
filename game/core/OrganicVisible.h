// OrganicVisible: shows or hides its object at start by the account mode, so
// an element meant for one mode only (cash amounts in cash mode, say) stays
// out of the other.
#pragma once

#include "game/util/OptimizedComponent.h"

// Prefab type "OrganicVisible"; authored field "visible" (bool). With
// `visible` set the object shows only when the account flag N1 is 1 (plain
// mode); without it only when N1 is not 1.
class OrganicVisible : public OptimizedComponent {
public:
    bool visible = false;

protected:
    void Start() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
