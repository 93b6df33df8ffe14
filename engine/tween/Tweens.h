// Tweens: making tweens and killing them by target.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace ph {

class Node;

// The entry point of the tween service. A tween is advanced by every Tweens
// step (7a) after it is made, by Time::DeltaTime (or UnscaledDeltaTime with
// SetUpdate(true)); one made by a tween callback starts with the next step.
// Start values are read when it starts (after its delay). It ends exactly on
// its end value and then is killed; time left over past a loop's end carries
// into the next loop. Everything is main-thread only; callbacks may make and
// kill tweens, themselves included.
class Tweens {
public:
    // --- node tweens: about `node`, killed without callbacks if it is destroyed
    // Moves the world position to `to`.
    static Tween Move(Node& node, const Vec3& to, float duration);
    // Moves the local position to `to`.
    static Tween LocalMove(Node& node, const Vec3& to, float duration);
    // Scales the local scale to `to` (or uniformly to `to`).
    static Tween Scale(Node& node, const Vec3& to, float duration);
    static Tween Scale(Node& node, float to, float duration);
    // Turns the local rotation to Euler angles in degrees (see RotateMode).
    static Tween LocalRotate(Node& node, const Vec3& degrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Turns the local rotation to `to`, the shortest way.
    static Tween LocalRotate(Node& node, const Quat& to, float duration);
    // Moves along straight segments from the position at the start through
    // `points`, at constant speed over the duration (before easing).
    static Tween Path(Node& node, std::span<const Vec3> points, float duration,
                      PathSpace space = PathSpace::World);

    // --- value tweens: about nothing unless SetTarget is called ---------------
    // Drives a float from `getter()` at the start to `to` through `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    // Drives a colour, every channel alpha included.
    static Tween ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter,
                         const Color& to, float duration);

    // An empty sequence to Append to (see Sequence).
    static Sequence NewSequence();

    // --- kills and queries ------------------------------------------------------
    // Kills every tween about `target` (its target, or the node it moves),
    // those inside sequences too, without callbacks; with `complete`,
    // top-level tweens with an end are completed instead. Returns how many.
    static int Kill(const void* target, bool complete = false);
    // Kills every tween, without callbacks.
    static void KillAll();
    // True while any tween about `target` is alive.
    static bool IsTweening(const void* target);
    // Tweens alive, nested ones and sequences included (for tools and tests).
    static std::size_t ActiveCount();
};

}  // namespace ph
