// engine/tween: tweening in the DOTween manner. Tweens makes moves, local
// moves, scales, rotations, colour and float drives and point-list paths,
// and sequences of them with intervals and callbacks; Tween and Sequence are
// generation-checked handles with chained settings (ease, delay, loops,
// callbacks, scaled or unscaled time). The service owns every tween in a
// pool, advances them in the Tweens step (7a) and kills the tweens of a node
// when the node is destroyed.
#pragma once

#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
