// ExplodeOutAndFlyObject: one flying object of a burst (a star): it bursts
// out to a random point around the world origin, pauses, then flies to the
// target while growing to full size, and reports its arrival.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

class ExplodeOutAndFlyObject : public ph::Component {
public:
    ExplodeOutAndFlyObject();

    // Activates the object, keeps the values and bursts out (ExplodeOut).
    void ExplodeOutAndFly(ph::Vec2 radius, ph::Vec2 angle, float explode, ph::Ease explodeCurve,
                          float stop, ph::Vec3 target, float fly, ph::Ease flyCurve,
                          std::function<void(ExplodeOutAndFlyObject*)> onEnd);
    // Shows gaExplodeOutEffect, then moves to (r cos a, r sin a, 0) in world
    // space with r and a drawn from the ranges (a in degrees), waits
    // stopDuration and flies (Fly).
    void ExplodeOut();
    // Shows gaFlyEffect, moves to targetPos while scaling to 1, then calls
    // onMoveEnd with this object.
    void Fly();

    ph::Vec2 radiusRange{0, 0};
    ph::Vec2 angleRange{0, 0};
    float explodeDuration = 0;
    ph::Ease explodeEase = ph::Ease::Linear;
    float stopDuration = 0;
    ph::Vec3 targetPos{0, 0, 0};
    float flyDuration = 0;
    ph::Ease flyEase = ph::Ease::InSine;
    std::function<void(ExplodeOutAndFlyObject*)> onMoveEnd;
    // Optional effects shown when the burst and the flight begin.
    ph::Node* gaExplodeOutEffect = nullptr;
    ph::Node* gaFlyEffect = nullptr;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
