// Toggle: a Selectable that is on or off; a click flips it (in a group it
// can only be switched on, unless the group allows switching off). Its
// graphic (a check mark) is shown while on and hidden (alpha 0) while off.
// onValueChanged runs with the new state whenever it changes.
#pragma once

#include "engine/ui/Selectable.h"

namespace ph {

class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;

    bool IsOn() const { return isOn_; }
    // Changes the state and runs onValueChanged when it changed.
    void SetIsOn(bool on);
    // Changes the state without running onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return graphic_; }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    UiEvent<bool> onValueChanged;

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void Start() override;
    void OnDestroy() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
};

}  // namespace ph
