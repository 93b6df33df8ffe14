// SelectableScale: a button that grows while the pointer is over it and
// shrinks while pressed: enter scales to magnifyScale in `duration`, leave
// back to 1; down scales to shrinkScale in half the duration, up back to 1.
// A new animation starts from the scale the last one reached.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/util/widgets/SelectableAnimation.h"

class SelectableScale : public SelectableAnimation {
public:
    void PlayMoveIn() override;
    void PlayMoveOut() override;
    void PlayDown() override;
    void PlayUp() override;

    // Stops the running scale animation and starts one from the present
    // local scale to `scale` over `seconds`, advanced at the end of each
    // frame on the chosen clock. Zero or less seconds change nothing.
    void ScaleTo(const ph::Vec3& scale, float seconds);

    // The running scale animation.
    ph::RoutineHandle scaleCoroutine;

private:
    ph::Routine ScaleRoutine(ph::Vec3 target, float seconds);
};
