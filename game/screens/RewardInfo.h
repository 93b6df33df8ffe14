// RewardInfo: one reward: a kind and a count. A chest's contents are a list
// of them; the video shop is shown with one.
#pragma once

#include <cstdint>

#include "game/screens/PropType.h"

struct RewardInfo {
    RewardInfo() = default;
    RewardInfo(PropType rewardType, std::int32_t rewardCount)
        : count(rewardCount), type(rewardType) {}

    std::int32_t count = 0;
    PropType type = PropType::Null;
};
