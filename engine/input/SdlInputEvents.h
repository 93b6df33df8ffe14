// The seam between SDL's events and the engine's: the app polls SDL and hands
// each event here to become an InputEvent. Only the app includes this header,
// so nothing above the engine sees an SDL type.
#pragma once

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace ph {

// The window in SDL's coordinates (points) and its drawing surface in pixels;
// they differ on high-density screens.
struct SdlSurfaceSize {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

// Fills `out` from `event` and returns true when it is a pointer, key, text
// or accelerometer event the engine uses (readings of an accelerometer the
// app opened, see SdlAccelerometer). Mouse events that SDL makes up from touches are
// dropped, so a finger is never seen twice.
bool TranslateSdlEvent(const SDL_Event& event, const SdlSurfaceSize& size, InputEvent& out);

}  // namespace ph
