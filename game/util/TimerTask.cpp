/*
 * Reschedules a timer and runs its action.
 */
#include "game/util/TimerTask.h"

std::chrono::system_clock::duration TimerTask::Delay() const {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(delayTime)));
}

void TimerTask::Process() {
    // Moved on before the call, so an action that throws still leaves the next firing scheduled.
    processTime += Delay();
    if (action) action();
}
