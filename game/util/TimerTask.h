// TimerTask: one timer of the TimerManager: what to do, how often, and when
// it fires next on the wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// A timer as the TimerManager keeps it; the manager and whoever added it share
// the task.
struct TimerTask {
    // Given by the manager.
    std::int32_t timerID = 0;
    // Seconds between firings, and before the first.
    float delayTime = 0;
    // The UTC moment of the next firing.
    std::chrono::system_clock::time_point processTime{};
    // What firing does; may be empty.
    std::function<void()> action;
    // Firings left; 0 or less means without end.
    std::int32_t repeatCount = 0;

    // Moves processTime on by delayTime (from its last value, not from now),
    // then calls action if it is set. What action throws passes through.
    void Process();

    // delayTime as a wall-clock duration.
    std::chrono::system_clock::duration Delay() const;
};
