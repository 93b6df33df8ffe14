// SoundType: the game's named sounds. The numbers are the ids of the sound
// table's rows, so a member never changes its number.
#pragma once

#include <cstdint>

enum class SoundType : std::int32_t {
    BGMain = 1,           // the music
    Click = 2,            // every button press
    Star = 3,             // a star added to the star count
    PassLevel = 4,        // a level passed
    CountDown = 5,        // each of the last five seconds
    GameFailed = 6,       // the failure window opens
    OpenBox = 7,          // a chest shows its rewards
    Freezen = 8,          // the freeze prop
    CostCoin = 9,         // props bought with coins
    GetCoin = 10,         // coins from a rewarded video
    StrengthFlyEnd = 11,  // the strength icon reaches its target
    ErrorCollect = 12,    // an item that does not match is thrown back
    StarCollect = 13,     // a star flies from the result area, pitched up
};
