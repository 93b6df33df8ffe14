// Tween: a handle to one running tween, with DOTween-style chained settings.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/TweenTypes.h"

namespace ph {

// Names a tween made by Tweens (or a sequence, see Sequence) without owning
// it: the service owns every tween. A handle never dangles; once its tween
// completes or is killed every call is a harmless no-op and IsActive() is
// false. Settings are chained on the fresh tween, in the frame it is made:
//
//   Tweens::Scale(*bag, Vec3(1), 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f)
//       .OnComplete([this] { Ready(); });
//
// Settings that shape the timeline (delay, loops, relative, From) are refused
// with a logged error once the tween has started or has been put in a
// sequence; a callback cannot be replaced from inside itself.
class Tween {
public:
    Tween() = default;

    // Easing curve of each loop; OutQuad unless set (see DefaultEase).
    Tween& SetEase(Ease ease);
    // Seconds to wait before the first loop; once, not per loop.
    Tween& SetDelay(float seconds);
    // Plays `loops` times (-1: without end, 0 counts as 1) with `type` between.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on real time, so it goes on while the game is paused.
    // Inside a sequence the sequence's time counts instead.
    Tween& SetUpdate(bool unscaledTime);
    // What the tween is about, for Tweens::Kill(target). Node tweens are about
    // their node already (and die with it whatever the target). A tween about
    // a component (pass the Component*) is killed when that component is
    // destroyed; disabling it leaves the tween running.
    Tween& SetTarget(const void* target);
    // The end value is taken as a change from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the present one instead, and shows the
    // given value at once. Not for paths.
    Tween& From();
    // Called once when the tween reaches its end (not when killed).
    Tween& OnComplete(std::function<void()> callback);
    // Called after each step that moved the tween.
    Tween& OnUpdate(std::function<void()> callback);
    // Called at the end of every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);

    // Ends it now without callbacks; with `complete`, as Complete() does.
    void Kill(bool complete = false) const;
    // Jumps to the end (firing OnComplete and what it crosses), then kills it.
    // No effect on a tween without end or one inside a sequence.
    void Complete() const;
    // Holds it where it is; Play goes on. Not for tweens inside a sequence.
    void Pause() const;
    void Play() const;

    // True until it completes or is killed (or the engine is reset).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Seconds of one loop, or of all loops after the delay (infinity without
    // end); 0 once inactive.
    float Duration(bool includeLoops = true) const;

    bool operator==(const Tween&) const = default;

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace ph
