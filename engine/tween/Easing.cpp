/*
 * Turns linear progress t into eased progress along a chosen curve, with no state between calls.
 * EaseValue pins both ends, then picks a formula. Out forms are their In form turned around, 1 -
 * In(1 - t), and InOut forms join a half-size In to a half-size Out at t = 0.5. Back and elastic
 * curves leave the range 0 to 1 on the way, so callers must not rely on it.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace ph {

namespace {
constexpr float Pi = 3.14159265358979323846f;
constexpr float BackC1 = 1.70158f;         // about 10% overshoot
constexpr float BackC2 = BackC1 * 1.525f;  // the InOut form scales it so each half overshoots alike
// One more than BackC1, so that InBack ends on BackC3 - BackC1 = 1.
constexpr float BackC3 = BackC1 + 1;
// Gives the sine a period of 3 in units of 10t, one swing per 0.3 of the tween.
constexpr float ElasticC4 = 2 * Pi / 3;
constexpr float ElasticC5 = 2 * Pi / 4.5f;

// Whole powers by multiplication: std::pow costs more than the rest of a
// tween's step.
constexpr float Sq(float x) {
    return x * x;
}
constexpr float Cube(float x) {
    return x * x * x;
}
constexpr float Pow4(float x) {
    return Sq(Sq(x));
}
constexpr float Pow5(float x) {
    return Pow4(x) * x;
}

// Four parabolas of equal steepness, each shifted to its own low point and meeting the next at 1.
// For t = 0.5 the second applies: t becomes about -0.0455, and 7.5625 * t * t + 0.75 gives
// 0.765625.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // The exponential and elastic forms do not reach their ends exactly.
    if (t <= 0) return 0;
    // Together the two checks also keep t inside 0 to 1, without which the circular forms could
    // take the root of a negative number.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875. In the higher
            // powers the leading factor is 2^n / 2, hence 4, 8 and 16.
            return t < 0.5f ? 2 * t * t : 1 - Sq(-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - Cube(1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - Cube(-2 * t + 2) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - Pow4(1 - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - Pow4(-2 * t + 2) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - Pow5(1 - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - Pow5(-2 * t + 2) / 2;
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - Sq(-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Runs below 0 until t is about 0.63; at 0.5 it is about -0.088.
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack:
            return 1 + BackC3 * Cube(t - 1) + BackC1 * Sq(t - 1);
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((BackC2 + 1) * 2 * t - BackC2)) / 2
                            : (Sq(2 * t - 2) * ((BackC2 + 1) * (t * 2 - 2) + BackC2) + 2) / 2;
        case Ease::InElastic:
            // The 10.75 shift puts the sine at -1 when t = 1, so the curve arrives at 1.
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * ElasticC4);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * ElasticC4) + 1;
        case Ease::InOutElastic:
            // At t = 0.5 the sine is -1 and the power is 1, so both halves meet at 0.5.
            return t < 0.5f
                       ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * ElasticC5)) / 2
                       : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * ElasticC5)) / 2 +
                             1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // Not a curve; it falls through to the linear result, as does a value outside the enum.
        case Ease::Count:
            break;
    }
    return t;
}

}  // namespace ph
