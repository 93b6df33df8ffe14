// engine/input: what the player does with pointer, keys and text, frame by
// frame. Owns the per-frame pointer state (pressed, held, released, position)
// from mouse and touch with the multi-touch switch, device acceleration, keys
// (Escape is the back key), text entry, and the event queue that the app (or a
// headless test, or the autoplayer) feeds. The state rolls over in the input
// step of Engine::Frame.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTypes.h"
