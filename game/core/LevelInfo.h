// LevelInfo: one level of the level table.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the level table: which category the level's items come from
// ("all" for every item), how many distinct ids of each size class it
// holds, optional pinned placements and the seconds on its clock.
struct LevelInfo {
    static constexpr const char* TypeName = "LevelInfo";

    // The level number, from 1.
    std::int32_t id = 0;
    std::string itemCategory;
    std::int32_t smallItemGroup = 0;
    std::int32_t mediumItemGroup = 0;
    std::int32_t bigItemGroup = 0;
    std::int32_t giantItemGroup = 0;
    // Alternatives of pinned pairs, each "position_sizeClass" entries joined
    // by commas ("12_3,1_4"); empty texts are ignored.
    std::vector<std::string> itemSequence;
    float levelTime = 0;

    // A member-wise copy.
    LevelInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{
            XlsxField<LevelInfo, std::int32_t>{"id", &LevelInfo::id},
            XlsxField<LevelInfo, std::string>{"itemCategory", &LevelInfo::itemCategory},
            XlsxField<LevelInfo, std::int32_t>{"smallItemGroup", &LevelInfo::smallItemGroup},
            XlsxField<LevelInfo, std::int32_t>{"mediumItemGroup", &LevelInfo::mediumItemGroup},
            XlsxField<LevelInfo, std::int32_t>{"bigItemGroup", &LevelInfo::bigItemGroup},
            XlsxField<LevelInfo, std::int32_t>{"giantItemGroup", &LevelInfo::giantItemGroup},
            XlsxField<LevelInfo, std::vector<std::string>>{"itemSequence",
                                                           &LevelInfo::itemSequence},
            XlsxField<LevelInfo, float>{"levelTime", &LevelInfo::levelTime}};
    }
};

}  // namespace XlsxInfo
