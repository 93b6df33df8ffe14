// OrganicPosition: moves a window element to another anchored position at
// start when the account is in plain mode (N1 is 1), where the cash parts of
// a window are missing and the rest closes up.
#pragma once

#include "engine/core/Math.h"
#include "game/util/OptimizedComponent.h"

// Prefab type "OrganicPosition", on a node with a RectTransform; authored
// field "pos" ([x, y, z]; x and y are the anchored position in plain mode).
class OrganicPosition : public OptimizedComponent {
public:
    ph::Vec3 pos{0, 0, 0};

protected:
    void Start() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
