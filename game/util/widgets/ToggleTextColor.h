// ToggleTextColor: colours the label txtTarget with colorOn while the
// toggle is on and colorOff while it is off.
#pragma once

#include "engine/core/Math.h"
#include "game/util/widgets/ToggleExtensionBase.h"

namespace ph {
class Text;
}

class ToggleTextColor : public ToggleExtensionBase {
public:
    void OnToggleChanged(bool isOn) override;

    ph::Text* txtTarget = nullptr;
    ph::Color colorOn{1, 1, 1, 1};
    ph::Color colorOff{1, 1, 1, 1};

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
