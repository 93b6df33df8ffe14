// PropType: the kinds of reward and prop the game hands out and sells. The
// numbers are stored and sent, so a member never changes its number.
#pragma once

#include <cstdint>

enum class PropType : std::int32_t {
    Null = 0,
    Remind = 1,  // the hint
    Freeze = 2,  // the clock freeze
    Coin = 3,
    Strength = 4,  // the energy a cash-mode level costs
};
