// IntData: a persisted 32-bit counter or number (level, coins, props, chest rows).
#pragma once

#include <cstdint>

#include "game/data/PersistedData.h"

// A 32-bit signed integer kept in the store's integer slot. Callers that
// change a counter read Value, compute and SetValue: two store accesses.
class IntData final : public PersistedData {
public:
    // A handle on `storeKey`; an absent key reads as `fallback`.
    IntData(std::string storeKey, std::int32_t fallback);

    // One store read.
    std::int32_t Value() const;
    // One store write.
    void SetValue(std::int32_t value);

    // Decimal text ("-12").
    std::string ToString() const override;
    // Stores `text` read as a 32-bit integer; other text raises ph::Error, nothing written.
    void ResetValue(std::string_view text) override;

private:
    const std::int32_t defaultValue;
};
