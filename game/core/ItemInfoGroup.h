// ItemInfoGroup: the items of one category sorted by size class, which the
// level composition draws distinct ids from.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/ItemInfo.h"

// One category's items by size class, in table order until the first
// Shuffle; each composition shuffles the lists again in place.
class ItemInfoGroup {
public:
    std::vector<XlsxInfo::ItemInfo> giantItems;   // size class 4
    std::vector<XlsxInfo::ItemInfo> bigItems;     // size class 3
    std::vector<XlsxInfo::ItemInfo> mediumItems;  // size class 2
    std::vector<XlsxInfo::ItemInfo> smallItems;   // size class 1

    // Shuffles smallItems, mediumItems, bigItems and giantItems, in that
    // order, each with Extensions::Shuffle (a generator of its own per list).
    void Shuffle();

    // The list of size class 1 to 4, or null for any other class.
    std::vector<XlsxInfo::ItemInfo>* ItemsOfSize(std::int32_t itemSize);
};
