/*
 * Keeps tweens in a chunked slot pool and moves the running ones once per frame. Step advances
 * each root tween by the frame's delta; GoTo takes it to an absolute time, and a sequence passes
 * its playhead on to its children through MoveHead, so nested tweens are never stepped directly.
 * User callbacks may kill or create tweens at nearly any point, so slots killed while busy_ is
 * raised are released only when the outermost scope ends. After a callback the code checks that
 * the tween and the root being advanced are still alive, and unwinds if not.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"

namespace ph {

namespace {
// Frame steps are floats, so summed they land a hair off a round duration;
// this is far below a frame and makes "N frames of 1/60 s" end on frame N.
constexpr double TimeEpsilon = 1e-6;

// The same slack counted in loops, for finding the loop a position is in.
constexpr double LoopEpsilon = 1e-6;

// As the span of an endless tween it makes the end test in GoToValue and GoToSequence fail at any
// position.
constexpr double Infinite = std::numeric_limits<double>::infinity();

// Durations shorter than this count as 0, so a loop count cannot make one
// step walk millions of loops.
constexpr double ShortestDuration = 1e-4;

double Span(const TweenData& t) {
    return t.loops < 0 ? Infinite : t.loops * t.duration;
}
// The room a tween takes on a parent's timeline: a delay of 0.1 and three loops of 0.5 s give 1.6.
// Infinite for a tween without end.
double TotalTime(const TweenData& t) {
    return t.delay + Span(t);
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

std::string About(const TweenData& t) {
    return t.node ? "tween of node '" + t.node->Name() + "'" : std::string("tween");
}

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Finds the segment by distance travelled, so speed does not depend on how the points are spaced.
// With distances 0, 2, 6 and eased 0.5, d is 3, upper_bound gives index 2, the segment is 1 and
// local is (3 - 2) / 4 = 0.25. The path must hold at least one point.
Vec3 PathPoint(const TweenData& t, float eased) {
    const std::vector<Vec3>& points = t.path;
    const std::vector<float>& distance = t.pathDistance;
    if (points.size() < 2 || distance.back() <= 0)
        return eased >= 1 ? points.back() : points.front();
    const float d = eased * distance.back();
    const std::size_t upper = static_cast<std::size_t>(
        std::upper_bound(distance.begin(), distance.end(), d) - distance.begin());
    // The clamp keeps to real segments when an ease leaves [0, 1]: below 0 the first segment is
    // extended backwards, above 1 the last one forwards.
    const std::size_t segment = std::min(upper == 0 ? 0 : upper - 1, points.size() - 2);
    const float length = distance[segment + 1] - distance[segment];
    const float local = length > 0 ? (d - distance[segment]) / length : 0;
    return points[segment] + (points[segment + 1] - points[segment]) * local;
}
}  // namespace

TweenSystem& TweenSystem::Instance() {
    // Never destroyed: nodes may still go while the program's statics are
    // torn down, and the engine keeps a pointer to it.
    static TweenSystem& instance = []() -> TweenSystem& {
        auto* system = new TweenSystem;
        Engine::Install(*system);
        return *system;
    }();
    return instance;
}

TweenSystem::BusyScope::~BusyScope() {
    // Nested scopes only count down; the outermost one frees the slots, when no walk further up
    // the stack can still hold a reference to them.
    if (--s_.busy_ == 0) s_.FlushReleases();
}

// --- pool ----------------------------------------------------------------------

TweenData& TweenSystem::Create(TweenKind kind, Node* node, float duration) {
    // Reuses a freed slot if there is one, else takes the next unused slot. Storage grows by whole
    // chunks that do not move, so a TweenData reference stays valid when a callback creates more
    // tweens.
    std::uint32_t index = freeHead_;
    if (index == NoTween) {
        if ((slotCount_ & (ChunkSize - 1)) == 0)
            chunks_.push_back(std::make_unique<TweenData[]>(ChunkSize));
        index = slotCount_++;
    } else {
        freeHead_ = At(index).nextFree;
    }
    TweenData& t = At(index);
    // Field by field: the vectors keep their capacity from the slot's last use.
    t.index = index;
    // Generation 0 is what a default handle carries and Find rejects it, so the counter steps over
    // it when it wraps. Since the counter is shared by all slots, a reused slot gets a new number
    // and old handles to it no longer match.
    if (++nextGeneration_ == 0) ++nextGeneration_;
    t.generation = nextGeneration_;
    t.parent = NoTween;
    t.nextFree = NoTween;
    t.alive = true;
    t.kind = kind;
    t.ease = kind == TweenKind::Sequence ? Ease::Linear : DefaultEase;
    t.loopType = LoopType::Restart;
    t.loops = 1;
    t.relative = t.unscaled = t.paused = false;
    t.delay = 0;
    t.duration = duration >= ShortestDuration ? duration : 0.0;
    t.target = node;
    t.node = node;
    t.time = 0;
    t.loopsDone = 0;
    t.started = t.fromCaptured = t.endReached = t.inCallback = false;
    t.from = t.to = Vec4(0);
    t.qFrom = t.qTo = Quat(1, 0, 0, 0);
    t.lastAppendAt = 0;
    t.loop = 0;
    t.head = 0;
    t.freshLoop = true;
    // The node is counted once here, for the tween's whole life. A target is counted in addition
    // only while it differs from the node; SetTarget and Kill rely on the same rule.
    CountTarget(node, 1);
    ++liveCount_;
    active_.push_back({index, t.generation});
    return t;
}

TweenData* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slotCount_ || generation == 0) return nullptr;
    TweenData& t = At(index);
    return Alive(t, generation) ? &t : nullptr;
}

void TweenSystem::Release(std::uint32_t index) {
    TweenData& t = At(index);
    // The slot is dead but not yet free while the callbacks' captured state
    // is destroyed, so a destructor that calls back cannot be handed it.
    t.getFloat = nullptr;
    t.setFloat = nullptr;
    t.getColor = nullptr;
    t.setColor = nullptr;
    t.onComplete = nullptr;
    t.onUpdate = nullptr;
    t.onStepComplete = nullptr;
    t.items.clear();  // the vectors keep their storage for the slot's next use
    t.path.clear();
    t.pathDistance.clear();
    t.target = nullptr;
    t.node = nullptr;
    t.nextFree = freeHead_;
    freeHead_ = index;
}

void TweenSystem::FlushReleases() {
    ++busy_;  // a destructor run by a release may kill more; they queue behind
    while (!pendingRelease_.empty()) {
        // Taken off the list before Release, because a destructor run in there may push further
        // slots onto the same vector.
        const std::uint32_t index = pendingRelease_.back();
        pendingRelease_.pop_back();
        Release(index);
    }
    --busy_;
}

// Keeps the number of live tweens per address, so KillTarget can return at once for an object that
// no tween refers to. An entry is erased when its count falls to 0.
void TweenSystem::CountTarget(const void* target, int change) {
    if (!target) return;
    auto it = targetCounts_.find(target);
    if (change > 0) {
        if (it == targetCounts_.end())
            targetCounts_.emplace(target, change);
        else
            it->second += change;
    } else if (it != targetCounts_.end() && (it->second += change) <= 0) {
        targetCounts_.erase(it);
    }
}

// --- settings --------------------------------------------------------------------

void TweenSystem::SetTarget(TweenData& t, const void* target) {
    if (t.target == target) return;
    // When a node's tween is retargeted to a component, the node keeps its count and the component
    // gains one, so KillTarget finds the tween through either.
    if (t.target != t.node) CountTarget(t.target, -1);
    t.target = target;
    if (t.target != t.node) CountTarget(t.target, 1);
}

void TweenSystem::CaptureFrom(TweenData& t) {
    if (t.started || t.kind == TweenKind::Sequence || t.kind == TweenKind::Path ||
        t.kind == TweenKind::LocalPath) {
        Log::Error(About(t) + ": From() only applies to a value tween that has not started");
        return;
    }
    // Capture reads the present value into `from` and resolves a relative end.
    const Vec4 end = t.to;
    const Quat endRotation = t.qTo;
    // With relative set, this adds the present value to t.to, which is why the given end was
    // copied beforehand.
    Capture(t);
    if (t.kind == TweenKind::LocalRotation) {
        t.qTo = t.qFrom;
        t.qFrom = t.relative ? t.qFrom * endRotation : endRotation;
    } else {
        const Vec4 present = t.from;
        // With the node at 5 and a given value of 2, the tween runs from 2 to 5; if relative, from
        // 7 to 5.
        t.from = t.relative ? present + end : end;
        t.to = present;
    }
    t.fromCaptured = true;
    // Shows the start value right away, even if a delay still has to pass. Because fromCaptured is
    // set, the capture at the real start leaves both ends alone.
    Write(t, 0, 0);
}

bool TweenSystem::Nest(TweenData& sequence, TweenData& child, double at) {
    const char* problem = nullptr;
    if (sequence.started)
        problem = "the sequence has started";
    else if (&child == &sequence)
        problem = "a sequence cannot hold itself";
    else if (child.parent != NoTween)
        problem = "the tween is already in a sequence";
    else if (child.started || child.time > 0)
        problem = "the tween has started";
    // Walks up the chain of owners. If A holds B, adding A to B meets A as the parent of B and is
    // refused; a cycle would make kills and playhead moves recurse without end.
    for (std::uint32_t p = sequence.parent; !problem && p != NoTween; p = At(p).parent)
        if (p == child.index) problem = "a sequence cannot hold one that holds it";
    if (problem) {
        Log::Error(std::string("Sequence: cannot add a ") + About(child) + ": " + problem);
        return false;
    }
    // An endless child would make the sequence's duration infinite, and nothing could be appended
    // after it.
    if (child.loops < 0) {
        Log::Error("Sequence: a " + About(child) + " without end is played once inside a sequence");
        child.loops = 1;
    }
    // From here on Step drops the child from the running list, and only the sequence moves it.
    child.parent = sequence.index;
    child.paused = false;
    sequence.items.push_back({at, child.index, child.generation, {}});
    // Inserting at 0.5 a 0.4 s tween with a delay of 0.1 needs 1.0; a sequence already longer than
    // that keeps its length.
    sequence.duration = std::max(sequence.duration, at + TotalTime(child));
    return true;
}

// --- kills ------------------------------------------------------------------------

void TweenSystem::Kill(TweenData& t) {
    if (!t.alive) return;
    // Marked dead before anything else, so a kill that comes back to this tween returns at once.
    // Callback items carry NoTween, which Find rejects, so the loop below reaches child tweens
    // only.
    t.alive = false;
    --liveCount_;
    CountTarget(t.node, -1);
    if (t.target != t.node) CountTarget(t.target, -1);
    for (const SequenceItem& item : t.items)
        if (TweenData* child = Find(item.index, item.generation)) Kill(*child);
    // While busy, a caller up the stack may be running this tween's own callback or walking its
    // items. The slot therefore stays intact, and out of reuse, until the flush.
    if (busy_ > 0)
        pendingRelease_.push_back(t.index);
    else
        Release(t.index);
}

void TweenSystem::Complete(TweenData& t) {
    if (!t.alive || t.parent != NoTween || t.loops < 0) return;
    BusyScope busy(*this);
    RootScope root(*this, t);
    try {
        // One jump to the end passes all that lies between, so callbacks and loop ends on the way
        // fire in order. If one of them kills the tween, the Kill below finds it dead and does
        // nothing.
        GoTo(t, TotalTime(t));
    } catch (...) {
        Log::Error(About(t) + ": " + Describe(std::current_exception()));
    }
    Kill(t);
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    if (!target || targetCounts_.find(target) == targetCounts_.end()) return 0;
    BusyScope busy(*this);
    int killed = 0;
    // The bound is taken once, so slots added by completion callbacks during the walk are not
    // visited.
    const std::uint32_t count = slotCount_;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenData& t = At(i);
        if (!t.alive || (t.target != target && t.node != target)) continue;
        // The same choice as in Tween::Kill: nested and endless tweens cannot be completed and are
        // killed plainly.
        if (complete && t.parent == NoTween && t.loops >= 0)
            Complete(t);
        else
            Kill(t);
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll() {
    BusyScope busy(*this);
    for (std::uint32_t i = 0; i < slotCount_; ++i) Kill(At(i));
}

// --- timeline ------------------------------------------------------------------------

bool TweenSystem::Call(const std::function<void()>& callback, TweenData& t) {
    if (!callback || silent_ > 0) return true;
    // Returns false when the callback has killed this tween or the root being advanced, and the
    // caller must then stop working on it. A throwing callback is only logged and the tween goes
    // on, unlike a throwing getter or setter, which ends it in Advance or Complete.
    const std::uint32_t generation = t.generation;
    t.inCallback = true;
    try {
        callback();
    } catch (...) {
        Log::Error(About(t) + ": a callback threw: " + Describe(std::current_exception()));
    }
    t.inCallback = false;
    return Alive(t, generation) && RootAlive();
}

// Runs when the tween first leaves its delay, so the start is the value at that moment, not at
// creation. From runs it early. Rotations and paths store their result in their own fields and
// return before the common tail.
void TweenSystem::Capture(TweenData& t) {
    Vec4 present(0);
    switch (t.kind) {
        case TweenKind::Position:
            present = Vec4(t.node->Position(), 0);
            break;
        case TweenKind::LocalPosition:
            present = Vec4(t.node->LocalPosition(), 0);
            break;
        case TweenKind::LocalScale:
            present = Vec4(t.node->LocalScale(), 0);
            break;
        case TweenKind::LocalEuler:
            present = Vec4(t.node->LocalEulerAngles(), 0);
            break;
        case TweenKind::Float:
            present.x = t.getFloat ? t.getFloat() : 0.0f;
            break;
        case TweenKind::Color:
            present = ToVec4(t.getColor ? t.getColor() : Color{});
            break;
        case TweenKind::LocalRotation:
            if (!t.fromCaptured) {
                t.qFrom = t.node->LocalRotation();
                if (t.relative) t.qTo = t.qFrom * t.qTo;
            }
            return;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            const Vec3 start =
                t.kind == TweenKind::Path ? t.node->Position() : t.node->LocalPosition();
            // The first point is held for the start since the tween was made.
            if (t.relative)
                for (std::size_t i = 1; i < t.path.size(); ++i) t.path[i] += start;
            t.path[0] = start;
            // Running totals of segment lengths: points at 0, 3 and 7 on one axis give distances
            // 0, 3, 7. PathPoint searches this table.
            t.pathDistance.assign(t.path.size(), 0.0f);
            for (std::size_t i = 1; i < t.path.size(); ++i)
                t.pathDistance[i] = t.pathDistance[i - 1] + glm::length(t.path[i] - t.path[i - 1]);
            return;
        }
        case TweenKind::Sequence:
            return;
    }
    if (t.fromCaptured) return;
    // A change of 2 from a present value of 5 makes the end 7.
    if (t.relative) t.to += present;
    t.from = present;
}

void TweenSystem::Write(TweenData& t, float eased, std::int64_t loopOffset) {
    // The offset carries an Incremental tween on from where the last loop ended: from 0 to 10,
    // loop 2 at eased 0.5 gives progress 2.5 and the value 25.
    const float progress = eased + static_cast<float>(loopOffset);
    switch (t.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale:
        case TweenKind::LocalEuler: {
            const Vec3 v = Vec3(t.from + (t.to - t.from) * progress);
            if (t.kind == TweenKind::Position)
                t.node->SetPosition(v);
            else if (t.kind == TweenKind::LocalPosition)
                t.node->SetLocalPosition(v);
            else if (t.kind == TweenKind::LocalScale)
                t.node->SetLocalScale(v);
            else
                t.node->SetLocalEulerAngles(v);
            return;
        }
        case TweenKind::LocalRotation:
            // Uses the eased value without the loop offset, so an Incremental rotation repeats the
            // same turn.
            t.node->SetLocalRotation(glm::slerp(t.qFrom, t.qTo, eased));
            return;
        case TweenKind::Float:
            if (t.setFloat) t.setFloat(t.from.x + (t.to.x - t.from.x) * progress);
            return;
        case TweenKind::Color:
            if (t.setColor) {
                const Vec4 c = t.from + (t.to - t.from) * progress;
                t.setColor(Color(c.x, c.y, c.z, c.w));
            }
            return;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            Vec3 p = PathPoint(t, eased);
            // Later loops are shifted by the way from first to last point: if the path ends 4
            // units from its start, loop 2 is moved by 8.
            if (loopOffset != 0)
                p += (t.path.back() - t.path.front()) * static_cast<float>(loopOffset);
            if (t.kind == TweenKind::Path)
                t.node->SetPosition(p);
            else
                t.node->SetLocalPosition(p);
            return;
        }
        case TweenKind::Sequence:
            return;
    }
}

void TweenSystem::ApplyLoop(TweenData& t, std::int64_t loop, double fraction) {
    // A backward loop plays the forward one in reverse, ease included.
    const bool backward = t.loopType == LoopType::Yoyo && (loop & 1) != 0;
    // In loop 1 of a Yoyo tween, a fraction of 0.25 reads the curve at 0.75.
    const float eased = EaseValue(t.ease, static_cast<float>(backward ? 1 - fraction : fraction));
    Write(t, eased, t.loopType == LoopType::Incremental ? loop : 0);
}

// Takes the tween to an absolute time on its own timeline, delay included, forwards or backwards.
// The result tells whether the root is still alive, not whether this tween is: a child that killed
// itself still returns true, so its sequence can carry on.
bool TweenSystem::GoTo(TweenData& t, double newTime) {
    return t.kind == TweenKind::Sequence ? GoToSequence(t, newTime) : GoToValue(t, newTime);
}

bool TweenSystem::GoToValue(TweenData& t, double newTime) {
    t.time = newTime;
    // Nothing is captured or written during the first delay. Once started, a tween taken back into
    // its delay shows its start value instead.
    if (newTime < t.delay && !t.started) return true;
    if (!t.started) {
        t.started = true;
        Capture(t);
    }
    const double position = std::max(0.0, newTime - t.delay);
    const bool atEnd = position + TimeEpsilon >= Span(t);
    // The loop the position falls in, and how far into it; the end of the
    // last loop belongs to that loop, not to one after it.
    std::int64_t loop = 0;
    double fraction = 1;
    if (atEnd) {
        loop = std::max(0, t.loops - 1);
    } else if (t.duration > 0) {
        // With a duration of 0.5 and a position of 1.2, inLoops is 2.4: loop 2, fraction 0.4. A
        // position a hair short of 2 loops counts as loop 2, and the clamp lifts its slightly
        // negative fraction to 0.
        const double inLoops = position / t.duration;  // >= 0, so the cast floors
        loop = static_cast<std::int64_t>(inLoops + LoopEpsilon);
        fraction = std::clamp(inLoops - static_cast<double>(loop), 0.0, 1.0);
    }
    ApplyLoop(t, loop, fraction);
    if (!Call(t.onUpdate, t)) return RootAlive();

    const std::int64_t done = atEnd ? t.loops : (t.duration > 0 ? loop : 0);
    if (done > t.loopsDone && t.onStepComplete) {
        // A step that crosses several loop ends calls back once for each. Going backwards, the
        // assignment below lowers the count, so those ends can be reported again.
        while (t.loopsDone < done) {
            ++t.loopsDone;
            if (!Call(t.onStepComplete, t)) return RootAlive();
        }
    }
    t.loopsDone = done;

    if (!atEnd) {
        // Leaving the end arms OnComplete again, for a child that an outer sequence plays more
        // than once.
        t.endReached = false;
    } else if (!t.endReached) {
        t.endReached = true;
        if (!Call(t.onComplete, t)) return RootAlive();
    }
    return true;
}

// Plays something without length in one go. Its time cannot show whether it has been played, so
// endReached does: set on the way forward, cleared on the way back.
bool TweenSystem::CrossZeroLength(TweenData& t, bool forward) {
    if (!forward) {
        // Passed backwards: show the start again and allow another pass.
        if (t.started && t.kind != TweenKind::Sequence) Write(t, 0, 0);
        t.endReached = false;
        return true;
    }
    if (t.endReached) return true;
    if (!t.started) {
        t.started = true;
        if (t.kind == TweenKind::Sequence)
            std::stable_sort(
                t.items.begin(), t.items.end(),
                [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
        else
            Capture(t);
    }
    if (t.kind == TweenKind::Sequence) {
        // The head stays at 0, and the inclusive flag is what makes the items there fire.
        if (!MoveHead(t, 0, 0, true, true)) return RootAlive();
    } else {
        ApplyLoop(t, std::max(0, t.loops - 1), 1);
    }
    if (!Call(t.onUpdate, t)) return RootAlive();
    t.endReached = true;
    if (!Call(t.onComplete, t)) return RootAlive();
    return true;
}

bool TweenSystem::GoToSequence(TweenData& s, double newTime) {
    const double oldTime = s.time;
    s.time = newTime;
    if (newTime < s.delay && !s.started) return true;
    if (!s.started) {
        s.started = true;
        // A stable sort keeps items with equal times in the order they were added. MoveHeadOnce
        // walks the list in this order.
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
        if (s.duration < ShortestDuration) {
            s.duration = 0;
            s.loops = 1;  // nothing to repeat
        }
        s.loop = 0;
        s.head = 0;
        s.freshLoop = true;
    } else if (newTime == oldTime) {
        return true;
    }
    if (s.duration <= 0) return CrossZeroLength(s, newTime >= oldTime);

    const double length = s.duration;
    const double span = Span(s);
    double position = std::max(0.0, newTime - s.delay);
    const bool atEnd = position + TimeEpsilon >= span;
    // Snapped to the exact end, so the head does not stop a rounding error short of the last
    // items.
    if (atEnd) position = span;
    // Converts time within a loop to a playhead place. With length 2, local time 0.5 in an odd
    // Yoyo loop is head 1.5. The mapping is its own inverse, so the line below uses it to get
    // local time back from the head.
    auto headAt = [&](std::int64_t loop, double local) {
        local = std::clamp(local, 0.0, length);
        return s.loopType == LoopType::Yoyo && (loop & 1) != 0 ? length - local : local;
    };
    const double oldPosition = static_cast<double>(s.loop) * length + headAt(s.loop, s.head);

    // A fresh loop enters even without movement, so that items at its very start fire.
    if (position > oldPosition || s.freshLoop) {
        for (;;) {
            const double loopStart = static_cast<double>(s.loop) * length;
            const double loopEnd = loopStart + length;
            // The step is cut at loop ends: with length 1, going from 0.5 to 2.3 moves to 1, then
            // 2, then 2.3, with two loop ends reported between.
            const double segmentEnd = std::min(position, loopEnd);
            const double headTo = headAt(s.loop, segmentEnd - loopStart);
            const bool fresh = s.freshLoop;
            s.freshLoop = false;
            if (!MoveHead(s, s.head, headTo, true, fresh)) return RootAlive();
            s.head = headTo;
            if (segmentEnd + TimeEpsilon < loopEnd) break;
            ++s.loopsDone;
            if (!Call(s.onStepComplete, s)) return RootAlive();
            // The last loop is not left, so the head rests at its end.
            if (s.loops >= 0 && s.loop + 1 >= s.loops) break;
            ++s.loop;
            if (s.loopType != LoopType::Yoyo) {
                // Restart: everything goes back to its start before the next loop.
                if (!MoveHead(s, s.head, 0, false, false)) return RootAlive();
                s.head = 0;
                // Only a rewound loop is fresh. A Yoyo loop turns round at the point it has just
                // reached, and a fresh start would fire the items there twice.
                s.freshLoop = true;
            }
        }
    } else if (position < oldPosition) {
        for (;;) {
            const double loopStart = static_cast<double>(s.loop) * length;
            // The mirror of the forward walk: back to the start of the loop, then into the one
            // before, until the position is reached or loop 0 is at its start.
            const double segmentEnd = std::max(position, loopStart);
            const double headTo = headAt(s.loop, segmentEnd - loopStart);
            if (!MoveHead(s, s.head, headTo, true, false)) return RootAlive();
            s.head = headTo;
            if (segmentEnd > loopStart + TimeEpsilon || s.loop == 0) {
                // Rewound to its start without firing: the next pass fires what
                // sits at the start again.
                if (silent_ > 0 && s.loop == 0 && position <= TimeEpsilon) s.freshLoop = true;
                break;
            }
            --s.loop;
            s.loopsDone = std::max<std::int64_t>(0, s.loopsDone - 1);
            if (s.loopType != LoopType::Yoyo) {
                // The previous loop is entered from its end, so the children are first put there
                // silently.
                if (!MoveHead(s, s.head, length, false, false)) return RootAlive();
                s.head = length;
            }
        }
    }

    if (!Call(s.onUpdate, s)) return RootAlive();
    if (!atEnd) {
        s.endReached = false;
    } else if (!s.endReached) {
        s.endReached = true;
        if (!Call(s.onComplete, s)) return RootAlive();
    }
    return true;
}

bool TweenSystem::MoveHead(TweenData& s, double from, double to, bool callbacks, bool inclusive) {
    // A rewind between loops puts things back without telling anyone, down
    // through nested sequences too.
    SilentScope silent(*this, !callbacks);
    // A long step is cut at every start and end of an item it crosses, so
    // callbacks and completions come in time order, not in item order.
    const bool forward = to >= from;
    double at = from;
    for (bool first = true;; first = false) {
        double next = to;
        for (const SequenceItem& item : s.items) {
            double marks[2] = {item.at, item.at};
            if (item.index != NoTween)
                if (const TweenData* child = Find(item.index, item.generation))
                    marks[1] += TotalTime(*child);
            for (const double mark : marks) {
                // Picks the nearest mark ahead. Marks within the epsilon of the current place or
                // of the goal are passed over, so each cut moves on by a real amount and the loop
                // ends. A child lasting from 0 to 0.3 and a callback at 0.5 cut a step from 0 to 1
                // at 0.3 and 0.5.
                if (forward && mark > at + TimeEpsilon && mark < next - TimeEpsilon) next = mark;
                if (!forward && mark < at - TimeEpsilon && mark > next + TimeEpsilon) next = mark;
            }
        }
        // Only the first piece may include its starting point; later pieces begin where the one
        // before has already fired.
        if (!MoveHeadOnce(s, at, next, first && inclusive)) return false;
        if (next == to) return true;
        at = next;
    }
}

bool TweenSystem::MoveHeadOnce(TweenData& s, double from, double to, bool inclusive) {
    const std::uint32_t generation = s.generation;
    const bool forward = to >= from;
    // Forward: what lies in (from, to], and `from` itself at a loop's start.
    // Backward: what lies in [to, from).
    auto crossed = [&](double at) {
        if (forward)
            return (at > from + TimeEpsilon && at <= to + TimeEpsilon) ||
                   (inclusive && std::abs(at - from) <= TimeEpsilon);
        return at >= to - TimeEpsilon && at < from - TimeEpsilon;
    };
    // The items do not change once the sequence has started, and a kill
    // leaves them in place until the walk is over.
    const std::size_t count = s.items.size();
    for (std::size_t j = 0; j < count; ++j) {
        // Going backwards the list is read from its end, so where two items write the same value,
        // the earlier one has the last word.
        const SequenceItem& item = s.items[forward ? j : count - 1 - j];
        if (item.index == NoTween) {
            if (crossed(item.at) && !Call(item.callback, s)) return false;
            continue;
        }
        TweenData* child = Find(item.index, item.generation);
        if (!child) continue;
        const double total = TotalTime(*child);
        // The local time of an item without length is 0 on both sides of it, so it is played by
        // the crossing test instead.
        if (total <= 0) {
            if (crossed(item.at) && !CrossZeroLength(*child, forward)) return false;
        } else {
            // The child's own time, held at 0 before its place and at its total after it: head 0.7
            // and a child at 0.5 give 0.2. Children whose time does not change are left alone, so
            // one not yet reached has not captured its start.
            const double local = std::clamp(to - item.at, 0.0, total);
            if (local != child->time && !GoTo(*child, local)) return false;
        }
        if (!Alive(s, generation)) return false;
    }
    return Alive(s, generation) && RootAlive();
}

void TweenSystem::Advance(TweenData& t, float delta) {
    RootScope root(*this, t);
    try {
        if (!GoTo(t, t.time + delta)) return;
    } catch (...) {
        // A getter or setter threw; the tween cannot go on meaningfully.
        Log::Error(About(t) + ": " + Describe(std::current_exception()));
        Kill(t);
        return;
    }
    // Reaching the end kills only here, at the root; nested tweens stay alive, since the sequence
    // may loop or turn back over them.
    if (t.endReached) Kill(t);
}

// --- frame step -------------------------------------------------------------------------

void TweenSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Tweens || active_.empty()) return;
    BusyScope busy(*this);
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens made by callbacks during the step land past `count` and begin
    // with the next step.
    const std::size_t count = active_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a callback that creates a tween may make active_ reallocate. Entries
        // that are dead or now belong to a sequence are dropped as the list is packed in place;
        // kept never passes i, so no unread entry is overwritten.
        const Entry e = active_[i];
        TweenData& t = At(e.index);
        if (!Alive(t, e.generation) || t.parent != NoTween) continue;
        if (!t.paused) Advance(t, t.unscaled ? unscaled : scaled);
        if (Alive(t, e.generation)) active_[kept++] = e;
    }
    // Moves the tweens added during the step down behind the kept ones before the list is cut.
    for (std::size_t i = count; i < active_.size(); ++i) active_[kept++] = active_[i];
    active_.resize(kept);
}

void TweenSystem::ComponentStopped(Component& component) {
    // Only a destroyed component lets go of its tweens: one that is merely
    // disabled keeps them, as a disabled node does.
    if (component.IsDestroying()) KillTarget(&component, false);
}

void TweenSystem::NodeDestroyed(Node& node) {
    // Tweens hold a plain pointer to the node, so they have to go before another step could write
    // through it.
    KillTarget(&node, false);
}

void TweenSystem::Reset() {
    // Dropped from the members before they are destroyed, so destructors of
    // captured state that call back find an empty service.
    std::vector<std::unique_ptr<TweenData[]>> chunks;
    chunks.swap(chunks_);
    // With no slots left, Find rejects old handles. The generation counter is not set back, so
    // they do not match tweens made afterwards in the same slots either.
    slotCount_ = 0;
    freeHead_ = NoTween;
    liveCount_ = 0;
    active_.clear();
    pendingRelease_.clear();
    targetCounts_.clear();
    busy_ = 0;
    silent_ = 0;
    root_ = nullptr;
    rootGeneration_ = 0;
    chunks.clear();
}

}  // namespace ph
