// TweenSystem: the frame service behind Tweens. It owns the pool of tween
// slots (stable addresses, a free list, generation-checked handles), the list
// of running top-level tweens, and the code that moves a tween or sequence
// along its timeline. Internal to engine/tween.
//
// Sections: pool, settings, timeline, kills, frame step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/TweenData.h"

namespace ph {

class TweenSystem final : public FrameSystem {
public:
    // The one instance; installs it in the frame on first use.
    static TweenSystem& Instance();

    // --- pool -----------------------------------------------------------------
    // A new top-level tween of `kind`, advanced from the next Tweens step on.
    TweenData& Create(TweenKind kind, Node* node, float duration);
    // The live tween in `index` if it still has `generation`, else null.
    TweenData* Find(std::uint32_t index, std::uint32_t generation);
    std::size_t LiveCount() const { return liveCount_; }
    // True while a live tween is about `target`.
    bool HasTarget(const void* target) const { return targetCounts_.count(target) > 0; }

    // --- settings ---------------------------------------------------------------
    void SetTarget(TweenData& t, const void* target);
    // Fixes the start at the given end value and the end at the present value
    // and shows the start at once.
    void CaptureFrom(TweenData& t);
    // Puts `child` on `sequence`'s timeline at `at`; false (logged) when that
    // is not allowed (started, already nested, itself).
    bool Nest(TweenData& sequence, TweenData& child, double at);

    // --- kills --------------------------------------------------------------------
    // Ends `t` (and what it owns) without callbacks.
    void Kill(TweenData& t);
    // Sends a top-level tween with an end to its end, firing what it crosses
    // and OnComplete, then kills it. Tweens without end are left alone.
    void Complete(TweenData& t);
    // Kills (or completes) every tween about `target`; returns how many.
    int KillTarget(const void* target, bool complete);
    void KillAll();

    // --- FrameSystem --------------------------------------------------------------
    void Step(FramePhase phase) override;
    void Reset() override;
    void ComponentStopped(Component& component) override;
    void NodeDestroyed(Node& node) override;

private:
    static constexpr std::uint32_t ChunkShift = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkShift;

    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    // Kills and slot reuse wait while the timeline code runs, so a callback
    // may kill anything (itself included) without freeing what is in use.
    class BusyScope {
    public:
        explicit BusyScope(TweenSystem& s) : s_(s) { ++s_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenSystem& s_;
    };
    // The top-level tween being moved; callbacks that kill it stop the walk.
    class RootScope {
    public:
        RootScope(TweenSystem& s, TweenData& root)
            : s_(s), saved_(s.root_), savedGeneration_(s.rootGeneration_) {
            s_.root_ = &root;
            s_.rootGeneration_ = root.generation;
        }
        ~RootScope() {
            s_.root_ = saved_;
            s_.rootGeneration_ = savedGeneration_;
        }
        RootScope(const RootScope&) = delete;
        RootScope& operator=(const RootScope&) = delete;

    private:
        TweenSystem& s_;
        TweenData* saved_;
        std::uint32_t savedGeneration_;
    };

    class SilentScope {
    public:
        SilentScope(TweenSystem& s, bool on) : s_(s), on_(on) { s_.silent_ += on_ ? 1 : 0; }
        ~SilentScope() { s_.silent_ -= on_ ? 1 : 0; }
        SilentScope(const SilentScope&) = delete;
        SilentScope& operator=(const SilentScope&) = delete;

    private:
        TweenSystem& s_;
        bool on_;
    };

    TweenData& At(std::uint32_t index) {
        return chunks_[index >> ChunkShift][index & (ChunkSize - 1)];
    }
    static bool Alive(const TweenData& t, std::uint32_t generation) {
        return t.alive && t.generation == generation;
    }
    bool RootAlive() const { return root_ && Alive(*root_, rootGeneration_); }
    void Release(std::uint32_t index);
    void FlushReleases();
    void CountTarget(const void* target, int change);

    // --- timeline -----------------------------------------------------------------
    void Advance(TweenData& t, float delta);
    bool GoTo(TweenData& t, double newTime);
    bool GoToValue(TweenData& t, double newTime);
    bool GoToSequence(TweenData& s, double newTime);
    bool MoveHead(TweenData& s, double from, double to, bool callbacks, bool inclusive);
    bool MoveHeadOnce(TweenData& s, double from, double to, bool inclusive);
    bool CrossZeroLength(TweenData& t, bool forward);
    bool Call(const std::function<void()>& callback, TweenData& t);
    void Capture(TweenData& t);
    void ApplyLoop(TweenData& t, std::int64_t loop, double fraction);
    void Write(TweenData& t, float eased, std::int64_t loopOffset);

    std::vector<std::unique_ptr<TweenData[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::uint32_t freeHead_ = NoTween;
    std::uint32_t nextGeneration_ = 0;  // never reset, so a handle from before a reset stays dead
    std::size_t liveCount_ = 0;
    std::vector<Entry> active_;  // top-level tweens in creation order
    std::vector<std::uint32_t> pendingRelease_;
    std::unordered_map<const void*, int> targetCounts_;
    int busy_ = 0;
    int silent_ = 0;  // callbacks are skipped while a rewind runs
    TweenData* root_ = nullptr;
    std::uint32_t rootGeneration_ = 0;
};

}  // namespace ph
