// MultiStarInterval: how long each star multiplier lasts without a new pair.
#pragma once

#include <cstdint>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the multiplier table: multiplier `id` (2 to 20) stays active for
// `interval` seconds without a new pair, then falls back to 1.
struct MultiStarInterval {
    static constexpr const char* TypeName = "MultiStarInterval";

    std::int32_t id = 0;
    float interval = 0;

    // A member-wise copy.
    MultiStarInterval Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{
            XlsxField<MultiStarInterval, std::int32_t>{"id", &MultiStarInterval::id},
            XlsxField<MultiStarInterval, float>{"interval", &MultiStarInterval::interval}};
    }
};

}  // namespace XlsxInfo
