// engine/anim: the Animator component and the controllers it plays. An
// AnimatorController (authored JSON) holds states with lengths and looping,
// named parameters (triggers, bools, ints, floats), transitions on triggers,
// conditions or exit time, and events at times within a state that reach the
// node's components through Node::SendMessage. Animators run in the frame's
// Animators step (7b) on scaled or unscaled time.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorTypes.h"
