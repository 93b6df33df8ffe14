// GameData: the gameplay design tables (items, levels, level chests, star
// chests, multiplier timing), loaded once on first use and indexed by id.
// The language and sound tables have holders of their own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "game/core/ItemInfo.h"
#include "game/core/LevelBoxInfo.h"
#include "game/core/LevelInfo.h"
#include "game/core/StarBoxInfo.h"

// Static holder. The first use of any member loads every table in this
// order: ItemInfo (handed to LevelInfoConfig::Init, then indexed), LevelInfo,
// LevelBoxInfo, StarBoxInfo, MultiStarInterval. A missing or damaged table,
// or an id used twice in one table, raises ph::Error naming the table; the
// holder then stays unloaded and the next use tries again. The maps are only
// read afterwards; references to them and their records stay valid until Reset.
class GameData {
public:
    // Items by id.
    static const std::map<std::int32_t, XlsxInfo::ItemInfo>& ItemInfoDic();
    // Levels by level number.
    static const std::map<std::int32_t, XlsxInfo::LevelInfo>& LevelInfoDic();
    // Level chests by chest number.
    static const std::map<std::int32_t, XlsxInfo::LevelBoxInfo>& LevelBoxInfoDic();
    // Star chests by chest number.
    static const std::map<std::int32_t, XlsxInfo::StarBoxInfo>& StarBoxInfoDic();
    // Seconds each multiplier (2 to 20) lasts, by multiplier.
    static const std::map<std::int32_t, float>& MultiStarIntervalDic();

    // The clock of the level PlayerData::CurLevel; a level the table lacks
    // raises ph::Error.
    static float LevelTime();

    // Drops the tables, so the next use loads them again (tests and tools).
    static void Reset();

private:
    struct Tables;
    static const Tables& All();
    // Null until the tables have loaded; Reset empties it.
    static std::unique_ptr<Tables>& Storage();
};
