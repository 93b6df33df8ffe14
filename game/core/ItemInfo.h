// ItemInfo: one collectible item model of the item table.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the item table. A level holds each chosen id exactly twice; the
// model is the asset `pathName` + `prefabName`; the box fields place the item
// when it rests in a result slot.
struct ItemInfo {
    static constexpr const char* TypeName = "ItemInfo";

    std::int32_t id = 0;
    std::string itemCategory;
    // 1 small, 2 medium, 3 big, 4 giant; any other value keeps the item out of every level.
    std::int32_t itemSize = 0;
    std::string itemName;
    std::string pathName;
    std::string prefabName;
    float boxScaleRate = 0;
    float boxPositionX = 0;
    float boxPositionY = 0;
    float boxPositionZ = 0;
    float boxAngleX = 0;
    float boxAngleY = 0;
    float boxAngleZ = 0;

    // A member-wise copy; the item manager keeps one per item it creates.
    ItemInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{XlsxField<ItemInfo, std::int32_t>{"id", &ItemInfo::id},
                          XlsxField<ItemInfo, std::string>{"itemCategory", &ItemInfo::itemCategory},
                          XlsxField<ItemInfo, std::int32_t>{"itemSize", &ItemInfo::itemSize},
                          XlsxField<ItemInfo, std::string>{"itemName", &ItemInfo::itemName},
                          XlsxField<ItemInfo, std::string>{"pathName", &ItemInfo::pathName},
                          XlsxField<ItemInfo, std::string>{"prefabName", &ItemInfo::prefabName},
                          XlsxField<ItemInfo, float>{"boxScaleRate", &ItemInfo::boxScaleRate},
                          XlsxField<ItemInfo, float>{"boxPositionX", &ItemInfo::boxPositionX},
                          XlsxField<ItemInfo, float>{"boxPositionY", &ItemInfo::boxPositionY},
                          XlsxField<ItemInfo, float>{"boxPositionZ", &ItemInfo::boxPositionZ},
                          XlsxField<ItemInfo, float>{"boxAngleX", &ItemInfo::boxAngleX},
                          XlsxField<ItemInfo, float>{"boxAngleY", &ItemInfo::boxAngleY},
                          XlsxField<ItemInfo, float>{"boxAngleZ", &ItemInfo::boxAngleZ}};
    }
};

}  // namespace XlsxInfo
