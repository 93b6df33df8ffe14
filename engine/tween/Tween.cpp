/*
 * Resolves a handle to its pooled TweenData through TweenSystem::Find and then reads or changes
 * that record; when the lookup fails, setters and commands do nothing and queries return false or
 * 0. Simple settings are plain field writes, while anything that touches target counts, captured
 * values or lifetime goes through TweenSystem. CanShape and CanSetCallback are the two guards that
 * refuse a setting with a logged error.
 */
#include "engine/tween/Tween.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace ph {

namespace {
// Timeline settings only make sense before the tween has moved or been
// placed on a sequence's timeline.
bool CanShape(const TweenData& t, const char* setting) {
    // The time test catches a tween still waiting out its delay: started stays false until the
    // delay is over, but its time already runs.
    if (!t.started && t.time == 0 && t.parent == NoTween) return true;
    Log::Error(std::string("Tween::") + setting +
               ": the tween has started or is in a sequence; ignored");
    return false;
}

bool CanSetCallback(const TweenData& t, const char* setting) {
    // Assigning to a std::function while it runs would destroy the callable being executed. The
    // flag covers the whole tween, so OnUpdate cannot replace OnComplete from inside itself
    // either.
    if (!t.inCallback) return true;
    Log::Error(std::string("Tween::") + setting + ": a callback of this tween is running; ignored");
    return false;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && t->kind != TweenKind::Sequence)
        t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && CanShape(*t, "SetDelay"))
        t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && CanShape(*t, "SetLoops")) {
        // Any negative count becomes -1, so -3 also means without end; 0 becomes 1.
        t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_))
        t->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    TweenSystem& system = TweenSystem::Instance();
    if (TweenData* t = system.Find(index_, generation_)) system.SetTarget(*t, target);
    return *this;
}

// Once From has fixed both ends the flag would come too late, so it is then ignored without a log.
// In a chain SetRelative has to stand before From.
Tween& Tween::SetRelative(bool relative) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && t->kind != TweenKind::Sequence && !t->fromCaptured && CanShape(*t, "SetRelative"))
        t->relative = relative;
    return *this;
}

Tween& Tween::From() {
    TweenSystem& system = TweenSystem::Instance();
    // A second From would swap the ends back, hence the fromCaptured test.
    if (TweenData* t = system.Find(index_, generation_);
        t && !t->fromCaptured && CanShape(*t, "From"))
        system.CaptureFrom(*t);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && CanSetCallback(*t, "OnComplete"))
        t->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && CanSetCallback(*t, "OnUpdate"))
        t->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_);
        t && CanSetCallback(*t, "OnStepComplete"))
        t->onStepComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenSystem& system = TweenSystem::Instance();
    TweenData* t = system.Find(index_, generation_);
    if (!t) return;
    // TweenSystem::Complete returns without doing anything for an endless or nested tween, so
    // those take the plain kill here; otherwise they would stay alive.
    if (complete && t->parent == NoTween && t->loops >= 0)
        system.Complete(*t);
    else
        system.Kill(*t);
}

void Tween::Complete() const {
    TweenSystem& system = TweenSystem::Instance();
    if (TweenData* t = system.Find(index_, generation_)) system.Complete(*t);
}

void Tween::Pause() const {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_); t && t->parent == NoTween)
        t->paused = true;
}

void Tween::Play() const {
    if (TweenData* t = TweenSystem::Instance().Find(index_, generation_)) t->paused = false;
}

bool Tween::IsActive() const {
    return TweenSystem::Instance().Find(index_, generation_) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenData* t = TweenSystem::Instance().Find(index_, generation_);
    // Looks at the tween's own flag alone: it is true during the delay, and for a tween nested in
    // a paused sequence.
    return t && !t->paused;
}

float Tween::Duration(bool includeLoops) const {
    const TweenData* t = TweenSystem::Instance().Find(index_, generation_);
    if (!t) return 0;
    if (!includeLoops) return static_cast<float>(t->duration);
    if (t->loops < 0) return std::numeric_limits<float>::infinity();
    // The delay is left out: three loops of 0.5 s give 1.5 whatever the delay.
    return static_cast<float>(t->duration * t->loops);
}

}  // namespace ph
