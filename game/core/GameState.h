// GameState: what the current game is doing. The item manager takes touches
// and the HUD clock runs only while it is Gaming.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
    Idle = 0,     // no game: the home window is up
    Gaming = 1,   // a level is being played
    Pausing = 2,  // the world is stopped (time scale 0) under a popup
};
