// Routine: the return type of a coroutine that Routines runs for a component.
#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/routine/RoutineScheduler.h"

namespace ph {

// A coroutine body that a component runs over several frames:
//
//   Routine BagController::DropIn(float seconds) {
//       co_await WaitSeconds(seconds);
//       co_await Shake();  // a nested routine: this one goes on when it ends
//       co_await WaitUntil([this] { return landed_; });
//   }
//   Routines::Start(*this, DropIn(0.5f));
//
// Calling the function only makes the frame; nothing runs until Start. A
// Routine owns its frame until Start takes it, so one that is never started
// is freed with it. A member routine of its owner may use `this` freely, as
// the routine cannot outlive its owner. Otherwise write routines as functions
// that take their parameters by value: a lambda coroutine's captures live in
// the lambda object, which is gone once the expression that started it ends.
//
// Awaiting a Routine runs it as a child of the awaiting one: the parent
// resumes when the child ends, stopping the parent destroys the child, and an
// exception the child lets out is rethrown in the parent at the co_await.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The language fixes the lower-case names below (promise_type,
    // await_ready, ...); they are the coroutine protocol, not our API.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) const noexcept {
            promise_type& p = self.promise();
            if (p.parent) {
                // Symmetric transfer straight back into the awaiting routine.
                RoutineScheduler::SetLeaf(p.slot, p.parent);
                return p.parent;
            }
            RoutineScheduler::Finish(p.slot);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Lazy: Routines::Start decides whether and when the body first runs.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept {
            if (parent)
                error = std::current_exception();
            else
                RoutineScheduler::Fail(slot, std::current_exception());
        }

        std::uint32_t slot = RoutineScheduler::NoSlot;  // the scheduler record it runs under
        Handle parent;                                  // set while awaited as a child
        std::exception_ptr error;                       // a child's escaped exception
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // True when it holds a frame that has not been handed to Start.
    bool Valid() const { return static_cast<bool>(handle_); }

    // --- awaited as a child (co_await Child()); the coroutine protocol ------
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) const noexcept {
        promise_type& p = handle_.promise();
        assert(parent.promise().slot != RoutineScheduler::NoSlot &&
               "a Routine is awaited only inside a started routine");
        p.parent = parent;
        p.slot = parent.promise().slot;
        RoutineScheduler::SetLeaf(p.slot, handle_);
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    friend class Routines;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

}  // namespace ph
