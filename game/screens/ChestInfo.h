// ChestInfo: the contents of one chest, from one row of the level-chest or
// star-chest table; what the chest window is shown with.
#pragma once

#include <cstdint>

#include "game/screens/BoxType.h"

struct ChestInfo {
    ChestInfo() = default;
    ChestInfo(::BoxType type, std::int32_t reminds, std::int32_t freezes, std::int32_t coins)
        : boxType(type), remindCount(reminds), freezeCount(freezes), coinCount(coins) {}

    ::BoxType boxType = ::BoxType::Level;
    std::int32_t remindCount = 0;
    std::int32_t freezeCount = 0;
    std::int32_t coinCount = 0;
};
