// ToggleObjectVisible: shows gaTarget while the toggle is on.
#pragma once

#include "game/util/widgets/ToggleExtensionBase.h"

class ToggleObjectVisible : public ToggleExtensionBase {
public:
    void OnToggleChanged(bool isOn) override;

    ph::Node* gaTarget = nullptr;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
