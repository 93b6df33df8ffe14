// ToggleObjectVisibleAndInvisible: shows gaOnTarget and hides gaOffTarget
// while the toggle is on, the reverse while it is off.
#pragma once

#include "game/util/widgets/ToggleExtensionBase.h"

class ToggleObjectVisibleAndInvisible : public ToggleExtensionBase {
public:
    void OnToggleChanged(bool isOn) override;

    ph::Node* gaOnTarget = nullptr;
    ph::Node* gaOffTarget = nullptr;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
