// BoolData: a persisted switch (unlock flags, guide flags, settings toggles).
#pragma once

#include "game/data/PersistedData.h"

// A bool kept in the store's integer slot as 1 or 0. Any stored integer
// above 0 reads as true, so a value written by hand or by an older build as
// 2 still counts as on; 0 and negative integers read as false.
class BoolData final : public PersistedData {
public:
    // A handle on `storeKey`; an absent key reads as `fallback`.
    BoolData(std::string storeKey, bool fallback);

    // One store read.
    bool Value() const;
    // One store write of exactly 1 or 0.
    void SetValue(bool value);

    // "True" or "False".
    std::string ToString() const override;
    // Stores false for exactly "0" and true for any other text (so "False" stores true).
    void ResetValue(std::string_view text) override;

private:
    const bool defaultValue;
};
