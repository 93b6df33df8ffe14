// ToggleGroup: at most one toggle of the group is on (radio buttons). With
// allowSwitchOff the one that is on may be switched off, leaving none.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace ph {

class Toggle;

class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

protected:
    void OnDestroy() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace ph
