// Shared pieces of the item model tests: model files written inline, small
// item tables, and the folder of the shipped models.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ItemInfo.h"
#include "game/core/ItemModelLibrary.h"

namespace items_test {

// A model file whose "models" list holds `models` (their JSON text, joined
// by commas); `head` goes before the list ("\"palette\": {...}, ").
inline std::string File(const std::string& models, const std::string& head = "") {
    return "{" + head + "\"models\": [" + models + "]}";
}

// A model named `name` made of `parts` (their JSON text); `fields` go
// before the parts ("\"collider\": \"compound\", ").
inline std::string Model(const std::string& name, const std::string& parts,
                         const std::string& fields = "") {
    return "{\"prefabName\": \"" + name + "\", " + fields + "\"parts\": [" + parts + "]}";
}

// A row of the item table.
inline XlsxInfo::ItemInfo Row(std::int32_t id, const std::string& category, std::int32_t itemSize,
                              const std::string& prefabName) {
    XlsxInfo::ItemInfo row;
    row.id = id;
    row.itemCategory = category;
    row.itemSize = itemSize;
    row.itemName = prefabName;
    row.pathName = "Items/";
    row.prefabName = prefabName;
    row.boxScaleRate = 1;
    return row;
}

// Two parts that make a medium item about 0.9 across: a ball and a stem.
inline const std::string MediumBall =
    R"({"shape": "sphere", "radius": 0.42, "color": "red"},
       {"shape": "cylinder", "radius": 0.03, "height": 0.1, "position": [0, 0.44, 0],
        "color": "brown", "collider": false})";

}  // namespace items_test
