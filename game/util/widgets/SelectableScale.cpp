/*
 * Plays each pointer animation as a coroutine that scales the node. The four Play methods pick a
 * target and a time, and ScaleTo replaces the running routine, so two never pull at the scale
 * together.
 */
#include "game/util/widgets/SelectableScale.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"

void SelectableScale::PlayMoveIn() {
    ScaleTo({magnifyScale, magnifyScale, 1}, duration);
}
void SelectableScale::PlayMoveOut() {
    ScaleTo({1, 1, 1}, duration);
}
void SelectableScale::PlayDown() {
    ScaleTo({shrinkScale, shrinkScale, 1}, duration * 0.5f);
}
void SelectableScale::PlayUp() {
    ScaleTo({1, 1, 1}, duration * 0.5f);
}

void SelectableScale::ScaleTo(const ph::Vec3& scale, float seconds) {
    // Stopped before the check, so an inactive button also drops its old animation.
    scaleCoroutine.Stop();
    if (!tr || !IsActiveAndEnabled()) return;
    scaleCoroutine = ph::Routines::Start(*this, ScaleRoutine(scale, seconds));
}

ph::Routine SelectableScale::ScaleRoutine(ph::Vec3 target, float seconds) {
    const ph::Vec3 start = tr->LocalScale();
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await ph::EndOfFrame();
        elapsed += FrameTime();
        // Capped at 1 so that a long last frame lands exactly on the target.
        const float t = std::min(elapsed / seconds, 1.0f);
        tr->SetLocalScale(start + (target - start) * t);
    }
}
