// StringData: a persisted text.
#pragma once

#include "game/data/PersistedData.h"

// A text kept in the store's text slot, unchanged.
class StringData final : public PersistedData {
public:
    // A handle on `storeKey`; an absent key reads as `fallback`.
    StringData(std::string storeKey, std::string fallback);

    // One store read.
    std::string Value() const;
    // One store write.
    void SetValue(std::string_view value);

    // The value itself.
    std::string ToString() const override;
    // Stores `text` unchanged; every text is a valid value.
    void ResetValue(std::string_view text) override;

private:
    const std::string defaultValue;
};
