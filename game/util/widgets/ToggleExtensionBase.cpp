#include "game/util/widgets/ToggleExtensionBase.h"

#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

ToggleExtensionBase::ToggleExtensionBase() {
    SetReceivesUpdates(false);
}

void ToggleExtensionBase::Start() {
    toggle = GetComponent<ph::Toggle>();
    if (!toggle) return;
    listener_ = toggle->onValueChanged.AddListener([this](bool isOn) { OnToggleChanged(isOn); });
    OnToggleChanged(toggle->IsOn());
}

void ToggleExtensionBase::OnDestroy() {
    // The toggle may stay when only this component goes. It is asked for
    // anew, so a toggle already gone is never touched.
    if (listener_ != 0 && toggle && GetComponent<ph::Toggle>() == toggle)
        toggle->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}
