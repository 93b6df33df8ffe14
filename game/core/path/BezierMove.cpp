/*
 * Each frame after the delay, LateUpdate places the node on the curve that Move stored, until the
 * end is reached.
 */
#include "game/core/path/BezierMove.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/path/CurveUtils.h"

// Calling this again during a motion replaces it and restarts the clock.
void BezierMove::Move(float moveDuration, const ph::Vec3& from, const ph::Vec3& bend,
                      const ph::Vec3& to, std::function<void()> onEnd, float delay) {
    tr = GetNode();
    duration = moveDuration;
    start = from;
    center = bend;
    end = to;
    onMoveEnd = std::move(onEnd);
    delayDuration = delay;
    time = 0;
    progress = 0;
    moving_ = true;
}

void BezierMove::LateUpdate() {
    if (!moving_) return;
    time += ph::Time::DeltaTime();
    if (time <= delayDuration) return;
    // A curve of no duration is over as soon as the delay is.
    progress = duration > 0 ? (time - delayDuration) / duration : 1;
    if (progress < 1) {
        tr->SetPosition(CurveUtils::GetBezierPoint(start, center, end, progress));
        return;
    }
    // Cleared before the callback, so IsMoving is already false there.
    moving_ = false;
    tr->SetPosition(end);
    if (onMoveEnd) onMoveEnd();
    tr->GetScene().Destroy(this);
}
