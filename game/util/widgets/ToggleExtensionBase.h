// ToggleExtensionBase: the base of components that show a toggle's state
// somewhere else (objects shown or hidden, a label's colour). At start it
// follows the toggle on its node and applies the present state once, so
// the right thing shows before the toggle is ever touched.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace ph {
class Toggle;
}

class ToggleExtensionBase : public ph::Component {
public:
    // Applies the toggle's state `isOn`.
    virtual void OnToggleChanged(bool isOn) = 0;

    // The toggle on the same node, found at start; null when it has none.
    ph::Toggle* toggle = nullptr;

protected:
    ToggleExtensionBase();
    void Start() override;
    void OnDestroy() override;

private:
    ph::UiEvent<bool>::Id listener_ = 0;
};
