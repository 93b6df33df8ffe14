/*
 * Passes the handle to RoutineScheduler, which checks slot and id before acting on it.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/routine/RoutineScheduler.h"

namespace ph {

bool RoutineHandle::IsRunning() const {
    return RoutineScheduler::IsRunning(*this);
}

void RoutineHandle::Stop() const {
    RoutineScheduler::Stop(*this);
}

}  // namespace ph
