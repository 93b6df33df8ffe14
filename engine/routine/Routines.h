// Routines: starting and stopping routines that components own.
#pragma once

#include <cstddef>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace ph {

class Component;

// The entry point of the routine service. Everything here is main-thread
// only and may be called from anywhere, including from inside a routine.
class Routines {
public:
    // Runs `routine` for `owner` at once, up to its first wait (so a body that
    // never waits ends inside Start), then resumes it as its waits complete.
    // The routine lives until its body ends, it is stopped, or `owner` is
    // disabled or destroyed. An owner that is not active and enabled is
    // refused: the routine's frame is freed, an error is logged and the
    // returned handle is empty.
    static RoutineHandle Start(Component& owner, Routine routine);

    // Ends the routine and frees its frame (nested ones too). Stopping a
    // routine whose code is running right now (itself, or one up the call
    // stack) takes effect at its next wait: no code of it runs after that.
    static void Stop(RoutineHandle handle);

    // Stops every routine `owner` started.
    static void StopAll(const Component& owner);

    // True while the named routine is alive.
    static bool IsRunning(RoutineHandle handle);

    // Routines alive now (for tools and tests).
    static std::size_t RunningCount();
};

}  // namespace ph
