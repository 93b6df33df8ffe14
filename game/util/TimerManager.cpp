/*
 * Fires callbacks at wall-clock moments. AddTimer queues a task in one list and RemoveTimerTask
 * notes an id in another; UpdateTimers folds both into the map before walking it, so callbacks may
 * call either without disturbing the walk. Update wraps that pass and turns exceptions into log
 * lines.
 */
#include "game/util/TimerManager.h"

#include <algorithm>
#include <exception>

#include "game/util/Dbg.h"

std::chrono::system_clock::time_point TimerManager::UtcNow() {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

std::shared_ptr<TimerTask> TimerManager::AddTimer(float delayTime, std::function<void()> action,
                                                  std::int32_t repeatCount) {
    auto task = std::make_shared<TimerTask>();
    task->timerID = MakeTimerID();
    task->delayTime = delayTime;
    task->processTime = UtcNow() + task->Delay();
    task->action = std::move(action);
    task->repeatCount = repeatCount;
    inactiveTimerTasks.push_back(task);
    return task;
}

bool TimerManager::HasTimerTask(std::int32_t id) const {
    return activeTimerTaskDic.contains(id) &&
           std::find(shouldRemoveTimerIdList.begin(), shouldRemoveTimerIdList.end(), id) ==
               shouldRemoveTimerIdList.end();
}

void TimerManager::RemoveTimerTask(std::int32_t id) {
    if (HasTimerTask(id)) shouldRemoveTimerIdList.push_back(id);
}

void TimerManager::Update() {
    // Stays -1 in the log line when the failure comes before any timer has fired.
    std::int32_t running = -1;
    try {
        UpdateTimers(running);
    } catch (const std::exception& e) {
        Dbg::LogErrorFormat("TimerManager: timer {0} failed: {1}", running, e.what());
    } catch (...) {
        Dbg::LogErrorFormat("TimerManager: timer {0} failed", running);
    }
}

void TimerManager::UpdateTimers(std::int32_t& running) {
    for (const auto& task : inactiveTimerTasks) activeTimerTaskDic[task->timerID] = task;
    inactiveTimerTasks.clear();

    for (const std::int32_t id : shouldRemoveTimerIdList) activeTimerTaskDic.erase(id);
    shouldRemoveTimerIdList.clear();

    const auto now = UtcNow();
    // Nothing below changes the map: additions and removals made by the
    // callbacks wait in the two lists above.
    for (const auto& [id, task] : activeTimerTaskDic) {
        // One firing per pass, so a late timer catches up over several updates: due at 10 s with a
        // 1 s delay and now at 13.5 s, it fires in four updates running (10, 11, 12, 13).
        if (now < task->processTime) continue;
        running = id;
        task->Process();
        if (task->repeatCount >= 1) {
            --task->repeatCount;
            // Adds nothing when the callback has already removed its own timer, since HasTimerTask
            // is then false.
            if (task->repeatCount == 0) RemoveTimerTask(id);
        }
    }
}
