// LevelBoxInfo: one level chest, in the order the player earns them.
#pragma once

#include <cstdint>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the level-chest table: the chest opens once more than
// `unlockLevel` levels are passed and pays hints, freezes and coins.
struct LevelBoxInfo {
    static constexpr const char* TypeName = "LevelBoxInfo";

    // The chest number, from 1.
    std::int32_t id = 0;
    std::int32_t unlockLevel = 0;
    std::int32_t remindCount = 0;
    std::int32_t freezeCount = 0;
    std::int32_t coinCount = 0;

    // A member-wise copy.
    LevelBoxInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{
            XlsxField<LevelBoxInfo, std::int32_t>{"id", &LevelBoxInfo::id},
            XlsxField<LevelBoxInfo, std::int32_t>{"unlockLevel", &LevelBoxInfo::unlockLevel},
            XlsxField<LevelBoxInfo, std::int32_t>{"remindCount", &LevelBoxInfo::remindCount},
            XlsxField<LevelBoxInfo, std::int32_t>{"freezeCount", &LevelBoxInfo::freezeCount},
            XlsxField<LevelBoxInfo, std::int32_t>{"coinCount", &LevelBoxInfo::coinCount}};
    }
};

}  // namespace XlsxInfo
