// RoutineScheduler: the frame service behind Routines. It keeps one record
// per running routine (owner, the innermost suspended coroutine, what it
// waits for), resumes them in the Routines and EndOfFrame steps and frees
// their frames when they end or their owner stops. Internal to
// engine/routine: game code uses Routines, Routine and the waits.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/routine/RoutineHandle.h"

namespace ph {

class RoutineScheduler final : public FrameSystem {
public:
    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

    // --- used by Routines ---------------------------------------------------
    // Takes ownership of a not yet started coroutine frame for `owner` and
    // returns its slot; the caller stores the slot in the promise, then Runs.
    static std::uint32_t Adopt(Component& owner, std::coroutine_handle<> root);
    // Runs a just adopted routine up to its first suspension.
    static RoutineHandle Run(std::uint32_t slot);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineHandle handle);
    static std::size_t RunningCount();

    // --- used by the coroutine machinery (Routine, RoutineWait) -------------
    // The innermost coroutine of the routine in `slot` suspends on a wait.
    static void Suspend(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind,
                        double seconds, const std::function<bool()>* until);
    // The innermost running coroutine of `slot` changed (a nested routine
    // began or ended).
    static void SetLeaf(std::uint32_t slot, std::coroutine_handle<> leaf);
    // The outermost coroutine of `slot` ran to its end.
    static void Finish(std::uint32_t slot);
    // The outermost coroutine of `slot` let an exception out; it is logged.
    static void Fail(std::uint32_t slot, std::exception_ptr error);

    // --- FrameSystem ----------------------------------------------------------
    void Step(FramePhase phase) override;
    void Reset() override;
    void ComponentStopped(Component& component) override;

private:
    struct Record {
        std::uint32_t id = 0;  // 0 while the slot is free
        Component* owner = nullptr;
        std::coroutine_handle<> root;
        std::coroutine_handle<> leaf;
        WaitKind kind = WaitKind::None;
        double seconds = 0;
        double elapsed = 0;
        std::int64_t waitFrame = 0;
        const std::function<bool()>* until = nullptr;
        bool running = false;        // its code is on the stack right now
        bool stopRequested = false;  // stopped while running: freed when it suspends
        bool finished = false;
        std::uint32_t prevOfOwner = NoSlot;
        std::uint32_t nextOfOwner = NoSlot;
        std::uint32_t nextFree = NoSlot;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t id;
    };

    static RoutineScheduler& Instance();
    // Id 0 marks a free record, so an empty handle never names one.
    bool Valid(Waiter w) const {
        return w.id != 0 && w.slot < records_.size() && records_[w.slot].id == w.id;
    }
    // Counts a record out of the live ones, once, when it ends or is stopped.
    void MarkEnded(const Record& r) {
        if (!r.stopRequested && !r.finished) --liveCount_;
    }
    void Resume(std::uint32_t slot);
    void StopSlot(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void LinkOwner(std::uint32_t slot);
    void UnlinkOwner(std::uint32_t slot);
    bool Ready(std::uint32_t slot, std::int64_t frame, float delta, float unscaledDelta);
    void StepWaiting();
    void StepEndOfFrame();

    std::vector<Record> records_;
    std::uint32_t freeHead_ = NoSlot;
    std::uint32_t nextId_ = 0;  // never reset, so a handle from before a reset stays dead
    std::size_t liveCount_ = 0;
    std::unordered_map<const Component*, std::uint32_t> ownerHeads_;

    // Waiting for the Routines step, in the order the waits began; the step
    // swaps it out so waits begun while it runs wait for the next frame.
    std::vector<Waiter> waiting_;
    std::vector<Waiter> stepping_;
    std::vector<Waiter> kept_;
    std::vector<Waiter> endOfFrame_;
    std::vector<Waiter> endStepping_;
};

}  // namespace ph
