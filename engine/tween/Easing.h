// EaseValue: evaluates the easing curves of the tween service.
#pragma once

#include "engine/tween/TweenTypes.h"

namespace ph {

// The eased progress for linear progress `t` in [0, 1]: 0 at t = 0 and 1 at
// t = 1 for every curve; Back and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace ph
