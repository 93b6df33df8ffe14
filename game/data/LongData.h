// LongData: a persisted 64-bit integer (the vibration lengths in milliseconds).
#pragma once

#include <cstdint>

#include "game/data/PersistedData.h"

// A 64-bit signed integer. The store has no 64-bit slot, so the value is
// kept as its decimal text ("100") in the text slot.
class LongData final : public PersistedData {
public:
    // A handle on `storeKey`; an absent key reads as `fallback`.
    LongData(std::string storeKey, std::int64_t fallback);

    // One store read; stored text that is not a 64-bit integer raises
    // ph::Error naming the key and writes nothing.
    std::int64_t Value() const;
    // One store write of the value's decimal text.
    void SetValue(std::int64_t value);

    // Decimal text; raises like Value.
    std::string ToString() const override;
    // Stores `text` read as a 64-bit integer, re-written as plain decimal text
    // ("+7" stores "7"); other text raises ph::Error, nothing written.
    void ResetValue(std::string_view text) override;

private:
    const std::int64_t defaultValue;
};
