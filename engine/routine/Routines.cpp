#include "engine/routine/Routines.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/routine/RoutineScheduler.h"

namespace ph {

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.IsActiveAndEnabled()) {
        // The routine could never be stopped by its owner going away, so it
        // is refused rather than left to leak.
        Log::Error("Routines::Start: the component on node '" + owner.GetNode()->Name() +
                   "' is not active and enabled; the routine is not started");
        return {};
    }
    Routine::Handle frame = routine.Release();
    const std::uint32_t slot = RoutineScheduler::Adopt(owner, frame);
    frame.promise().slot = slot;
    return RoutineScheduler::Run(slot);
}

void Routines::Stop(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}

void Routines::StopAll(const Component& owner) {
    RoutineScheduler::StopAll(owner);
}

bool Routines::IsRunning(RoutineHandle handle) {
    return RoutineScheduler::IsRunning(handle);
}

std::size_t Routines::RunningCount() {
    return RoutineScheduler::RunningCount();
}

}  // namespace ph
