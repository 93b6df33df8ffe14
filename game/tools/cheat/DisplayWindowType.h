// DisplayWindowType: the pages of the developer overlay.
#pragma once

#include <cstdint>

enum class DisplayWindowType : std::int32_t {
    FPS = 0,
    Console = 1,
    PlayerData = 2,
    Memory = 3,
    System = 4,
    Screen = 5,
    Quality = 6,
    Environment = 7,
};
