// TimerManager: timers that fire on the wall clock, driven once per frame.
// Timers run on real time, so they go on while the game is paused (time scale
// 0). Changes asked for while timers fire (new timers, removals) wait for the
// start of the next update, so firing callbacks may add and remove freely.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/util/SingletonComponent.h"
#include "game/util/TimerTask.h"

// The timer service, a single-instance component; each frame's Update
// activates the timers added since the last one, drops the removed ones and
// fires those that are due, each at most once per frame, in id order.
class TimerManager : public SingletonComponent<TimerManager> {
public:
    static constexpr const char* ClassName = "TimerManager";

    using Clock = std::chrono::system_clock::time_point (*)();

    // A timer that first fires `delayTime` seconds from now and then every
    // `delayTime` seconds, `repeatCount` times (0 or less: without end). It is
    // known to the manager from the next update on. The task is shared: the
    // caller may keep it to read its id and state.
    std::shared_ptr<TimerTask> AddTimer(float delayTime, std::function<void()> action,
                                        std::int32_t repeatCount);
    // The next id; every call gives a new one.
    std::int32_t MakeTimerID() { return timerID++; }
    // True for an active timer not marked for removal; a timer added in this
    // frame is not known yet.
    bool HasTimerTask(std::int32_t id) const;
    // Marks an active timer to go at the next update; a timer added in this
    // frame is not known yet and is not removed.
    void RemoveTimerTask(std::int32_t id);

    // Where the manager reads the current UTC time; null goes back to the
    // wall clock. Tests set a clock they move themselves.
    static void SetClock(Clock clock) { clock_ = clock; }
    static std::chrono::system_clock::time_point UtcNow();

protected:
    // Runs the timer update. A callback's exception ends this frame's firing
    // (the timers not reached fire in a later frame) and is logged; it never
    // leaves the frame.
    void Update() override;

private:
    void UpdateTimers(std::int32_t& running);

    std::int32_t timerID = 0;
    std::vector<std::shared_ptr<TimerTask>> inactiveTimerTasks;
    std::map<std::int32_t, std::shared_ptr<TimerTask>> activeTimerTaskDic;
    std::vector<std::int32_t> shouldRemoveTimerIdList;

    static inline Clock clock_ = nullptr;
};
