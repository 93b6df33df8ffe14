/*
 * Moves one object through its burst, pause and flight with two tween sequences. ExplodeOutAndFly
 * stores the settings and calls ExplodeOut, whose sequence ends by calling Fly, whose own sequence
 * ends by calling onMoveEnd. The later stages read their values from the fields, so the fields
 * must stay as set until the arrival.
 */
#include "game/util/widgets/ExplodeOutAndFlyObject.h"

#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float DegreesToRadians = 0.017453292f;
}

ExplodeOutAndFlyObject::ExplodeOutAndFlyObject() {
    // The tweens do the moving, so no per-frame update is needed.
    SetReceivesUpdates(false);
}

void ExplodeOutAndFlyObject::ExplodeOutAndFly(ph::Vec2 radius, ph::Vec2 angle, float explode,
                                              ph::Ease explodeCurve, float stop, ph::Vec3 target,
                                              float fly, ph::Ease flyCurve,
                                              std::function<void(ExplodeOutAndFlyObject*)> onEnd) {
    GetNode()->SetActive(true);
    radiusRange = radius;
    angleRange = angle;
    explodeDuration = explode;
    explodeEase = explodeCurve;
    stopDuration = stop;
    targetPos = target;
    flyDuration = fly;
    flyEase = flyCurve;
    onMoveEnd = std::move(onEnd);
    ExplodeOut();
}

void ExplodeOutAndFlyObject::ExplodeOut() {
    if (gaExplodeOutEffect) gaExplodeOutEffect->SetActive(true);
    const float r = ph::Random::Range(radiusRange.x, radiusRange.y);
    // The angle is drawn in degrees and turned into radians for cos and sin: a radius of 2 at 90
    // degrees gives a burst point of about (0, 2, 0).
    const float a = ph::Random::Range(angleRange.x, angleRange.y) * DegreesToRadians;
    const ph::Vec3 burst(r * std::cos(a), r * std::sin(a), 0);
    ph::Tweens::NewSequence()
        .Append(ph::Tweens::Move(*GetNode(), burst, explodeDuration).SetEase(explodeEase))
        .AppendInterval(stopDuration)
        .AppendCallback([this] { Fly(); })
        .SetTarget(this);
}

void ExplodeOutAndFlyObject::Fly() {
    // The second sequence is built only now, after the pause, so it starts from the burst point.
    // Join runs the scaling alongside the move, and the callback waits for both, which take
    // flyDuration.
    if (gaFlyEffect) gaFlyEffect->SetActive(true);
    ph::Tweens::NewSequence()
        .Append(ph::Tweens::Move(*GetNode(), targetPos, flyDuration).SetEase(flyEase))
        .Join(ph::Tweens::Scale(*GetNode(), ph::Vec3(1, 1, 1), flyDuration))
        .AppendCallback([this] {
            if (onMoveEnd) onMoveEnd(this);
        })
        .SetTarget(this);
}

ph::Result<void> ExplodeOutAndFlyObject::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("gaExplodeOutEffect", gaExplodeOutEffect); !r) return r;
    return fields.Read("gaFlyEffect", gaFlyEffect);
}
