// FloatData: a persisted 32-bit decimal (the motion tunables of GameConfig).
#pragma once

#include "game/data/PersistedData.h"

// A float kept in the store's decimal slot.
class FloatData final : public PersistedData {
public:
    // A handle on `storeKey`; an absent key reads as `fallback`.
    FloatData(std::string storeKey, float fallback);

    // One store read.
    float Value() const;
    // One store write.
    void SetValue(float value);

    // The shortest decimal text that reads back as the same float ("5.5", "0.035", "1e+20").
    std::string ToString() const override;
    // Stores `text` read as a float ("5.5", "-25", "1E+20", "nan", "inf");
    // other text, or a number outside the float range, raises ph::Error and
    // writes nothing.
    void ResetValue(std::string_view text) override;

private:
    const float defaultValue;
};
