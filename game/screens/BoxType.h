// BoxType: the two kinds of chest: earned by passing levels, or bought with stars.
#pragma once

#include <cstdint>

enum class BoxType : std::int32_t {
    Level = 0,
    Star = 1,
};
