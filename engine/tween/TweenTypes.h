// The small value types of the tween service: easing curves, loop kinds,
// rotation modes and path spaces.
#pragma once

#include <cstdint>

namespace ph {

// Easing curves, the standard set (easings.net forms): In starts slow, Out
// ends slow, InOut does both. Back overshoots a little (pop-ins); Elastic
// springs; Bounce lands like a dropped ball.
// clang-format off: one family of curves per line reads better than one per line.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};
// clang-format on

// The ease a tween gets unless told otherwise: an ease-out, which is what
// most UI and object motion wants (and what DOTween users expect).
constexpr Ease DefaultEase = Ease::OutQuad;

// What a tween does when a loop ends and another follows.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play the next loop backwards
    Incremental,  // carry on from the end value by the same change again
};

// How a rotation to Euler angles travels.
enum class RotateMode : std::uint8_t {
    Fast,       // the shortest way to the target orientation
    Beyond360,  // the angles themselves are interpolated: 360 about z spins once
};

// Whether path points are world positions or positions in the parent's space.
enum class PathSpace : std::uint8_t { World, Local };

}  // namespace ph
