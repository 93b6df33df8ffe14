// RoutineWait: what a routine can wait for inside its body.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "engine/routine/Routine.h"

namespace ph {

// One suspension of a routine, made by NextFrame(), EndOfFrame(),
// WaitSeconds(), WaitRealSeconds() or WaitUntil() and consumed by co_await.
// It can only be awaited inside a Routine (the compiler refuses others).
class RoutineWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const noexcept {
        RoutineScheduler::Suspend(self.promise().slot, self, kind_, seconds_,
                                  kind_ == RoutineScheduler::WaitKind::Until ? &until_ : nullptr);
    }
    void await_resume() const noexcept {}

private:
    friend RoutineWait NextFrame();
    friend RoutineWait EndOfFrame();
    friend RoutineWait WaitSeconds(float seconds);
    friend RoutineWait WaitRealSeconds(float seconds);
    friend RoutineWait WaitUntil(std::function<bool()> condition);

    RoutineWait(RoutineScheduler::WaitKind kind, double seconds, std::function<bool()> until = {})
        : kind_(kind), seconds_(seconds), until_(std::move(until)) {}

    RoutineScheduler::WaitKind kind_;
    double seconds_;
    std::function<bool()> until_;  // lives in the awaiting frame while it waits
};

// Resumes in the Routines step of the next frame (a wait begun during that
// step, or anywhere in this frame, never resumes in this frame).
inline RoutineWait NextFrame() {
    return {RoutineScheduler::WaitKind::NextFrame, 0};
}

// Resumes in this frame's EndOfFrame step, after LateUpdate and render; begun
// during that step or between frames, it resumes at the next frame's.
inline RoutineWait EndOfFrame() {
    return {RoutineScheduler::WaitKind::EndOfFrame, 0};
}

// Resumes in the first Routines step at which `seconds` of scaled time have
// passed since the wait began, counted from the next frame on. It stands
// still while the time scale is 0. Zero or less resumes next frame.
inline RoutineWait WaitSeconds(float seconds) {
    return {RoutineScheduler::WaitKind::Seconds, seconds};
}

// As WaitSeconds, on real time: it runs on while the game is paused.
inline RoutineWait WaitRealSeconds(float seconds) {
    return {RoutineScheduler::WaitKind::RealSeconds, seconds};
}

// Resumes in the first Routines step, from the next frame on, at which
// `condition` returns true; an empty condition counts as true. An exception
// from `condition` is logged and ends the routine.
inline RoutineWait WaitUntil(std::function<bool()> condition) {
    return {RoutineScheduler::WaitKind::Until, 0, std::move(condition)};
}

}  // namespace ph
