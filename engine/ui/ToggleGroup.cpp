/*
 * Keeps pointers to toggles it does not own. When one reports being on, the others are switched
 * off through Toggle::Set, so their listeners run. On its way out the group nulls their back
 * pointers, so they do not call it afterwards.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Prefab.h"
#include "engine/ui/Toggle.h"

namespace ph {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Iterates over a copy, as Set runs listeners that may register or unregister toggles and so
    // invalidate iterators into toggles_.
    const auto others = toggles_;
    for (Toggle* t : others)
        if (t != &toggle && t->IsOn()) t->Set(false, true);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    const auto all = toggles_;
    for (Toggle* t : all) t->Set(false, true);
    allowSwitchOff_ = allow;
}

Result<void> ToggleGroup::ReadFields(const PrefabFields& fields) {
    return fields.Read("allowSwitchOff", allowSwitchOff_);
}

}  // namespace ph
