// Sheet1: the item columns without the result-slot placement, as an early
// export of the item sheet had them. No table of this type is loaded; the
// record stays so such an export can still be read by tools.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// An item row of the early export: id, category, size class, names, scale.
struct Sheet1 {
    static constexpr const char* TypeName = "Sheet1";

    std::int32_t id = 0;
    std::string itemCategory;
    std::int32_t itemSize = 0;
    std::string itemName;
    std::string pathName;
    std::string prefabName;
    float boxScaleRate = 0;

    // A member-wise copy.
    Sheet1 Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{XlsxField<Sheet1, std::int32_t>{"id", &Sheet1::id},
                          XlsxField<Sheet1, std::string>{"itemCategory", &Sheet1::itemCategory},
                          XlsxField<Sheet1, std::int32_t>{"itemSize", &Sheet1::itemSize},
                          XlsxField<Sheet1, std::string>{"itemName", &Sheet1::itemName},
                          XlsxField<Sheet1, std::string>{"pathName", &Sheet1::pathName},
                          XlsxField<Sheet1, std::string>{"prefabName", &Sheet1::prefabName},
                          XlsxField<Sheet1, float>{"boxScaleRate", &Sheet1::boxScaleRate}};
    }
};

}  // namespace XlsxInfo
