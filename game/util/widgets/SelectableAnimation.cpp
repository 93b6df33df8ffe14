/*
 * Turns pointer events into the four Play methods that a derived class supplies. The event data is
 * not looked at, so any pointer or button has the same effect. Awake sets tr, which derived
 * animations act on, and FrameTime gives them the step for the clock chosen in updateMode.
 */
#include "game/util/widgets/SelectableAnimation.h"

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/util/widgets/WidgetFields.h"

void SelectableAnimation::OnPointerEnter(const ph::PointerEventData& e) {
    (void)e;
    PlayMoveIn();
}

void SelectableAnimation::OnPointerExit(const ph::PointerEventData& e) {
    (void)e;
    PlayMoveOut();
}

void SelectableAnimation::OnPointerDown(const ph::PointerEventData& e) {
    (void)e;
    PlayDown();
}

void SelectableAnimation::OnPointerUp(const ph::PointerEventData& e) {
    (void)e;
    PlayUp();
}

void SelectableAnimation::Awake() {
    tr = GetNode();
}

ph::Result<void> SelectableAnimation::ReadFields(const ph::PrefabFields& fields) {
    // Reading stops at the first field that fails, and the fields read before it keep their new
    // values.
    if (auto r = WidgetFields::ReadEnum(fields, "updateMode",
                                        {"Normal", "AnimatePhysics", "UnscaledTime"}, updateMode);
        !r)
        return r;
    if (auto r = fields.Read("shrinkScale", shrinkScale); !r) return r;
    if (auto r = fields.Read("magnifyScale", magnifyScale); !r) return r;
    if (auto r = fields.Read("duration", duration); !r) return r;
    return {};
}

float SelectableAnimation::FrameTime() const {
    switch (updateMode) {
        case SelectableUpdateMode::Normal:
            return ph::Time::DeltaTime();
        case SelectableUpdateMode::UnscaledTime:
            return ph::Time::UnscaledDeltaTime();
        case SelectableUpdateMode::AnimatePhysics:
            return 0;
    }
    // Reached only when updateMode holds a value outside the enum; time then stands still.
    return 0;
}
