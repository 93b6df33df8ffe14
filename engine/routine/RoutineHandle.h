// RoutineHandle: names one started routine without owning it.
#pragma once

#include <cstdint>

namespace ph {

// A small value naming a started routine. It never dangles: once the routine
// ends, is stopped or its owner goes (or the engine is reset) the handle just
// reports "not running". A default-made handle names nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // True while the routine it names is still alive (waiting or running).
    bool IsRunning() const;
    // Stops the routine it names, as Routines::Stop does; no-op when ended.
    void Stop() const;
    // True when it was never given a routine (a refused Start returns this).
    bool IsEmpty() const { return id_ == 0; }

    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t id) : slot_(slot), id_(id) {}

    std::uint32_t slot_ = 0;
    std::uint32_t id_ = 0;
};

}  // namespace ph
