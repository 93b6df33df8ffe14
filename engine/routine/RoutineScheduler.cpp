#include "engine/routine/RoutineScheduler.h"

#include <cassert>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace ph {

namespace {
// Frame steps are floats; summed they land a hair off a round duration
// (1/50 s is a little under 0.02). Far below any frame, so a wait of exactly
// N frames' worth ends on frame N whatever the step.
constexpr double WaitTolerance = 1e-5;

std::string OwnerName(const Component* owner) {
    return owner && owner->GetNode() ? "'" + owner->GetNode()->Name() + "'" : "a stopped owner";
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

RoutineScheduler& RoutineScheduler::Instance() {
    // Never destroyed: owners may still stop while the program's statics are
    // torn down, and the engine keeps a pointer to it.
    static RoutineScheduler& instance = []() -> RoutineScheduler& {
        auto* scheduler = new RoutineScheduler;
        Engine::Install(*scheduler);
        return *scheduler;
    }();
    return instance;
}

// --- records -----------------------------------------------------------------

std::uint32_t RoutineScheduler::Adopt(Component& owner, std::coroutine_handle<> root) {
    RoutineScheduler& s = Instance();
    std::uint32_t slot = s.freeHead_;
    if (slot == NoSlot) {
        slot = static_cast<std::uint32_t>(s.records_.size());
        s.records_.emplace_back();
    } else {
        s.freeHead_ = s.records_[slot].nextFree;
    }
    Record& r = s.records_[slot];
    r = Record{};
    if (++s.nextId_ == 0) ++s.nextId_;
    r.id = s.nextId_;
    r.owner = &owner;
    r.root = root;
    r.leaf = root;
    s.LinkOwner(slot);
    ++s.liveCount_;
    return slot;
}

RoutineHandle RoutineScheduler::Run(std::uint32_t slot) {
    RoutineScheduler& s = Instance();
    const RoutineHandle handle(slot, s.records_[slot].id);
    s.Resume(slot);
    return handle;
}

void RoutineScheduler::LinkOwner(std::uint32_t slot) {
    Record& r = records_[slot];
    auto [it, added] = ownerHeads_.try_emplace(r.owner, slot);
    if (!added) {
        r.nextOfOwner = it->second;
        records_[it->second].prevOfOwner = slot;
        it->second = slot;
    }
}

void RoutineScheduler::UnlinkOwner(std::uint32_t slot) {
    Record& r = records_[slot];
    if (!r.owner) return;
    if (r.prevOfOwner != NoSlot) {
        records_[r.prevOfOwner].nextOfOwner = r.nextOfOwner;
    } else if (r.nextOfOwner != NoSlot) {
        ownerHeads_[r.owner] = r.nextOfOwner;
    } else {
        ownerHeads_.erase(r.owner);
    }
    if (r.nextOfOwner != NoSlot) records_[r.nextOfOwner].prevOfOwner = r.prevOfOwner;
    r.owner = nullptr;
    r.prevOfOwner = r.nextOfOwner = NoSlot;
}

void RoutineScheduler::Free(std::uint32_t slot) {
    UnlinkOwner(slot);
    Record& r = records_[slot];
    const std::coroutine_handle<> root = r.root;
    MarkEnded(r);
    r = Record{};
    r.nextFree = freeHead_;
    freeHead_ = slot;
    // Last: destroying the frame runs the body's destructors, which may start
    // or stop other routines; the slot is already consistent.
    if (root) root.destroy();
}

void RoutineScheduler::StopSlot(std::uint32_t slot) {
    Record& r = records_[slot];
    if (r.running) {
        MarkEnded(r);
        r.stopRequested = true;
        UnlinkOwner(slot);
        return;
    }
    Free(slot);
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    records_[slot].running = true;
    records_[slot].kind = WaitKind::None;
    const std::coroutine_handle<> leaf = records_[slot].leaf;
    leaf.resume();
    // Re-read: the body may have started routines and grown the table.
    Record& r = records_[slot];
    r.running = false;
    if (r.finished || r.stopRequested) Free(slot);
}

// --- calls from the coroutine machinery ----------------------------------

void RoutineScheduler::Suspend(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind,
                               double seconds, const std::function<bool()>* until) {
    RoutineScheduler& s = Instance();
    assert(slot < s.records_.size() && s.records_[slot].id != 0 &&
           "wait outside a started routine");
    Record& r = s.records_[slot];
    r.leaf = leaf;
    r.kind = kind;
    r.seconds = seconds;
    r.elapsed = 0;
    r.waitFrame = Time::FrameCount();
    r.until = until;
    if (r.stopRequested) return;  // freed as soon as its resume returns
    (kind == WaitKind::EndOfFrame ? s.endOfFrame_ : s.waiting_).push_back({slot, r.id});
}

void RoutineScheduler::SetLeaf(std::uint32_t slot, std::coroutine_handle<> leaf) {
    Instance().records_[slot].leaf = leaf;
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    RoutineScheduler& s = Instance();
    Record& r = s.records_[slot];
    s.MarkEnded(r);
    r.finished = true;
}

void RoutineScheduler::Fail(std::uint32_t slot, std::exception_ptr error) {
    const Record& r = Instance().records_[slot];
    Log::Error("routine on " + OwnerName(r.owner) + " ended by an exception: " + Describe(error));
}

// --- public queries ----------------------------------------------------------

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineScheduler& s = Instance();
    if (s.Valid({handle.slot_, handle.id_})) s.StopSlot(handle.slot_);
}

void RoutineScheduler::StopAll(const Component& owner) {
    RoutineScheduler& s = Instance();
    // Stopping unlinks the head, so this ends; it also copes with destructors
    // of the freed frames starting or stopping routines of the same owner.
    for (auto it = s.ownerHeads_.find(&owner); it != s.ownerHeads_.end();
         it = s.ownerHeads_.find(&owner))
        s.StopSlot(it->second);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    const RoutineScheduler& s = Instance();
    if (!s.Valid({handle.slot_, handle.id_})) return false;
    const Record& r = s.records_[handle.slot_];
    return !r.stopRequested && !r.finished;
}

std::size_t RoutineScheduler::RunningCount() {
    return Instance().liveCount_;
}

// --- frame steps -------------------------------------------------------------

bool RoutineScheduler::Ready(std::uint32_t slot, std::int64_t frame, float delta,
                             float unscaledDelta) {
    Record& r = records_[slot];
    // A wait begun in this frame (in Update, or by a routine resumed earlier
    // in this very step) counts from the next frame.
    if (frame <= r.waitFrame) return false;
    switch (r.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            r.elapsed += delta;
            return r.elapsed + WaitTolerance >= r.seconds;
        case WaitKind::RealSeconds:
            r.elapsed += unscaledDelta;
            return r.elapsed + WaitTolerance >= r.seconds;
        case WaitKind::Until: {
            if (!r.until || !*r.until) return true;
            // The condition lives in the routine's frame; mark it running so
            // a condition that stops its own routine does not free it under us.
            r.running = true;
            bool done = false;
            try {
                done = (*r.until)();
            } catch (...) {
                Log::Error(
                    "routine on " + OwnerName(records_[slot].owner) +
                    ": its WaitUntil condition threw: " + Describe(std::current_exception()));
                MarkEnded(records_[slot]);
                records_[slot].stopRequested = true;
            }
            Record& after = records_[slot];
            after.running = false;
            if (after.stopRequested) {
                Free(slot);
                return false;
            }
            return done;
        }
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::StepWaiting() {
    if (waiting_.empty()) return;
    stepping_.swap(waiting_);
    const std::int64_t frame = Time::FrameCount();
    const float delta = Time::DeltaTime();
    const float unscaledDelta = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < stepping_.size(); ++i) {
        const Waiter w = stepping_[i];
        if (!Valid(w)) continue;
        if (!Ready(w.slot, frame, delta, unscaledDelta)) {
            if (Valid(w)) kept_.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    // Those still waiting began before anything queued during the step.
    kept_.insert(kept_.end(), waiting_.begin(), waiting_.end());
    waiting_.swap(kept_);
    kept_.clear();
    stepping_.clear();
}

void RoutineScheduler::StepEndOfFrame() {
    if (endOfFrame_.empty()) return;
    endStepping_.swap(endOfFrame_);
    for (std::size_t i = 0; i < endStepping_.size(); ++i)
        if (Valid(endStepping_[i])) Resume(endStepping_[i].slot);
    endStepping_.clear();
}

void RoutineScheduler::Step(FramePhase phase) {
    if (phase == FramePhase::Routines)
        StepWaiting();
    else if (phase == FramePhase::EndOfFrame)
        StepEndOfFrame();
}

void RoutineScheduler::ComponentStopped(Component& component) {
    if (!ownerHeads_.empty()) StopAll(component);
}

void RoutineScheduler::Reset() {
    // The scene is gone by now, so owners have stopped their routines; this
    // frees whatever is left so nothing survives into the next run.
    // A frame's destructors may start routines of their own; go round until
    // none is left.
    for (bool freed = true; freed;) {
        freed = false;
        for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
            if (records_[slot].id == 0) continue;
            assert(!records_[slot].running && "Engine::Reset from inside a routine");
            if (records_[slot].running) continue;
            Free(slot);
            freed = true;
        }
    }
    records_.clear();
    freeHead_ = NoSlot;
    liveCount_ = 0;
    ownerHeads_.clear();
    waiting_.clear();
    stepping_.clear();
    kept_.clear();
    endOfFrame_.clear();
    endStepping_.clear();
}

}  // namespace ph
