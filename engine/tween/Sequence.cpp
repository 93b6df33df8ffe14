/*
 * Turns the chained building calls into edits of a pooled TweenData, which is looked up again by
 * index and generation on each call. Buildable turns away a sequence that has started, and a dead
 * handle makes the call do nothing. Two fields steer placement: duration is where the next append
 * goes, lastAppendAt is where a join goes. The setters at the end forward to Tween and return the
 * Sequence, so a chain can go on with Append or Join.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace ph {

namespace {
// The sequence itself, if it is alive and may still be built.
TweenData* Buildable(std::uint32_t index, std::uint32_t generation, const char* what) {
    TweenData* s = TweenSystem::Instance().Find(index, generation);
    if (!s) return nullptr;
    if (s->started) {
        Log::Error(std::string("Sequence::") + what + ": the sequence has started; ignored");
        return nullptr;
    }
    return s;
}

enum class Where { End, JoinPoint };

// On an empty sequence, appending a 0.4 s tween puts it at 0 and grows duration to 0.4 while
// lastAppendAt stays 0. A join then lands at 0 beside it, and the next append at 0.4.
void Place(std::uint32_t index, std::uint32_t generation, std::uint32_t childIndex,
           std::uint32_t childGeneration, const char* what, Where where) {
    TweenSystem& system = TweenSystem::Instance();
    TweenData* s = Buildable(index, generation, what);
    TweenData* child = system.Find(childIndex, childGeneration);
    if (!s || !child) return;
    const double at = where == Where::End ? s->duration : s->lastAppendAt;
    // Nest grows duration, so the start time has to be read before it. A refused tween leaves the
    // join point where it was.
    if (system.Nest(*s, *child, at) && where == Where::End) s->lastAppendAt = at;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    Place(index_, generation_, tween.index_, tween.generation_, "Append", Where::End);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    Place(index_, generation_, tween.index_, tween.generation_, "Join", Where::JoinPoint);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    TweenSystem& system = TweenSystem::Instance();
    TweenData* s = Buildable(index_, generation_, "Insert");
    TweenData* child = system.Find(tween.index_, tween.generation_);
    if (s && child) system.Nest(*s, *child, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* s = Buildable(index_, generation_, "AppendInterval")) {
        // The gap counts as the last thing appended: with duration at 0.4, a gap of 0.2 moves the
        // join point to 0.4 and the end to 0.6.
        s->lastAppendAt = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenData* s = Buildable(index_, generation_, "AppendCallback")) {
        s->lastAppendAt = s->duration;
        s->items.push_back({s->duration, NoTween, 0, std::move(callback)});
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (TweenData* s = Buildable(index_, generation_, "InsertCallback")) {
        const double at = std::max(0.0f, seconds);
        s->items.push_back({at, NoTween, 0, std::move(callback)});
        // Keeps a callback placed past the present end within reach of the playhead. The join
        // point does not move.
        s->duration = std::max(s->duration, at);
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return *this;
}

Sequence& Sequence::SetTarget(const void* target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnStepComplete(std::function<void()> callback) {
    Tween::OnStepComplete(std::move(callback));
    return *this;
}

}  // namespace ph
