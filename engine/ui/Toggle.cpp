/*
 * Holds an on/off state and keeps the graphic's alpha and the group in step with it. Clicks and
 * both setters end in Set, which returns early when nothing changes; otherwise it stores the
 * state, lets the group switch the others off, updates the graphic and runs the listeners last.
 * Toggle and group point at each other, so whichever goes first clears the link.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace ph {

Toggle::~Toggle() {
    if (group_) group_->UnregisterToggle(*this);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(*this);
    group_ = nullptr;
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->UnregisterToggle(*this);
    group_ = group;
    if (group_) {
        group_->RegisterToggle(*this);
        if (isOn_) group_->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // isOn_ is already set, so listeners of the toggles switched off here find the new one on.
    if (group_ && on) group_->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (!graphic_) return;
    Color tint = graphic_->TintColor();
    tint.a = isOn_ ? 1.0f : 0.0f;
    graphic_->SetTintColor(tint);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    (void)e;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // In a group the toggle that is on stays on, unless the group lets it go.
    if (isOn_ && group_ && !group_->AllowSwitchOff()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() {
    ShowGraphic();
}

Result<void> Toggle::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadSelectableFields(fields); !r) return r;
    // Read straight into isOn_ and before the group, so SetGroup below sees the loaded state; this
    // toggle's own onValueChanged does not run.
    if (auto r = fields.Read("isOn", isOn_); !r) return r;
    if (auto r = fields.ReadComponent("graphic", graphic_); !r) return r;
    ToggleGroup* group = nullptr;
    if (auto r = fields.ReadComponent("group", group); !r) return r;
    if (group) SetGroup(group);
    ShowGraphic();
    return {};
}

}  // namespace ph
