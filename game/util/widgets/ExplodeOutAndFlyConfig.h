// ExplodeOutAndFlyConfig: the settings of one burst-and-fly group: how its
// objects burst out, pause and fly to the target, and how the target pulses
// when each arrives. Durations are seconds of game time.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/tween/TweenTypes.h"

namespace ph {
class PrefabFields;
}

struct ExplodeOutAndFlyConfig {
    // Between spawning two objects; 0 waits one frame.
    float spawnInterval = 0;
    // Range of the burst distance from the world origin.
    ph::Vec2 radiusRange{0, 2};
    // Range of the burst angle, degrees.
    ph::Vec2 angleRange{0, 360};
    float explodeOutDuration = 0.5f;
    ph::Ease explodeEase = ph::Ease::Linear;
    // Pause after the burst: the first object's, and the extra per index.
    float explodeOutPauseDuration = 0;
    float explodeOutPauseInterval = 0;
    // Flight time: the first object's, and the extra per index.
    float flyDuration = 0.3f;
    float flyInterval = 0.1f;
    ph::Ease flyEase = ph::Ease::InSine;
    // Pulse the target when an object arrives, over scaleDuration in all.
    bool scaleTarget = true;
    float scaleDuration = 0.1f;

    // Reads the members of the JSON object `fields` (each optional; the
    // eases by name, "Linear", "InSine").
    ph::Result<void> Read(const ph::PrefabFields& fields);
};
