// StarBoxInfo: one star chest, in the order the player buys them with stars.
#pragma once

#include <cstdint>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the star-chest table: claiming it spends `unlockStar` stars and
// pays hints, freezes and coins.
struct StarBoxInfo {
    static constexpr const char* TypeName = "StarBoxInfo";

    // The chest number, from 1.
    std::int32_t id = 0;
    std::int32_t unlockStar = 0;
    std::int32_t remindCount = 0;
    std::int32_t freezeCount = 0;
    std::int32_t coinCount = 0;

    // A member-wise copy.
    StarBoxInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{
            XlsxField<StarBoxInfo, std::int32_t>{"id", &StarBoxInfo::id},
            XlsxField<StarBoxInfo, std::int32_t>{"unlockStar", &StarBoxInfo::unlockStar},
            XlsxField<StarBoxInfo, std::int32_t>{"remindCount", &StarBoxInfo::remindCount},
            XlsxField<StarBoxInfo, std::int32_t>{"freezeCount", &StarBoxInfo::freezeCount},
            XlsxField<StarBoxInfo, std::int32_t>{"coinCount", &StarBoxInfo::coinCount}};
    }
};

}  // namespace XlsxInfo
