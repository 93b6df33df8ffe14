// LevelInfoConfig: which items make up a level and in which order they are
// created and dropped. The item table is grouped by category and size class
// once; each game draws distinct ids per size class, doubles them into pairs,
// shuffles them, and may pin some pairs of a size class to fixed places.
// The item manager creates the items in list order, so the first ids end at
// the bottom of the heap. Level 1 is a fixed tutorial set and does not come
// here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ItemInfo.h"
#include "game/core/ItemInfoGroup.h"
#include "game/core/LevelInfo.h"

// Static composition of levels. The groups live from the first load of the
// tables to the end of the run.
class LevelInfoConfig {
public:
    // Copies of each chosen id in a level: items come in pairs.
    static constexpr std::int32_t countPerGroup = 2;
    // The category of the group that holds every item.
    static constexpr std::string_view AllCategory = "all";

    // Groups `itemInfos` (in table order) by category and, into "all", every
    // item once; size classes outside 1 to 4 go nowhere, though their
    // category's group is still made. Replaces earlier groups. Called by
    // GameData when it loads the item table.
    static void Init(const std::vector<XlsxInfo::ItemInfo>& itemInfos);

    // The ids of the level PlayerData::CurLevel, from GameData's level table.
    static std::vector<std::int32_t> CreateItemIds();

    // The ids of `level`: countPerGroup copies of smallItemGroup small,
    // mediumItemGroup medium, bigItemGroup big and giantItemGroup giant
    // distinct ids of its category, in random order, except that one of its
    // non-empty itemSequence texts (chosen at random) pins pairs of a size
    // class at positions counted from 1. Reshuffles the category's group. A
    // level the groups cannot serve (unknown category, too few items, an
    // entry that is not two whole numbers or whose position is out of range)
    // raises ph::Error naming the level; an entry whose size class is not 1
    // to 4 is logged and pins nothing.
    static std::vector<std::int32_t> CreateItemIds(const XlsxInfo::LevelInfo& level);

    // The groups by category; empty before Init.
    static const std::map<std::string, ItemInfoGroup, std::less<>>& ItemInfoGroupDic();

private:
    static std::map<std::string, ItemInfoGroup, std::less<>>& Groups();
};
