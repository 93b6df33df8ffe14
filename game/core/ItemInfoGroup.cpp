/*
 * Lends out the four size lists of one item category by size class and reorders them in place, so
 * a pointer from ItemsOfSize stays valid across a Shuffle.
 */
#include "game/core/ItemInfoGroup.h"

#include "game/util/Extensions.h"

void ItemInfoGroup::Shuffle() {
    Extensions::Shuffle(smallItems);
    Extensions::Shuffle(mediumItems);
    Extensions::Shuffle(bigItems);
    Extensions::Shuffle(giantItems);
}

std::vector<XlsxInfo::ItemInfo>* ItemInfoGroup::ItemsOfSize(std::int32_t itemSize) {
    switch (itemSize) {
        case 1:
            return &smallItems;
        case 2:
            return &mediumItems;
        case 3:
            return &bigItems;
        case 4:
            return &giantItems;
        default:
            return nullptr;
    }
}
