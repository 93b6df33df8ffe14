/*
 * Converts between a 64-bit number and its decimal text on each store access, since the text is
 * what the store holds.
 */
#include "game/data/LongData.h"

#include "game/data/TextForm.h"

LongData::LongData(std::string storeKey, std::int64_t fallback)
    : PersistedData(std::move(storeKey)), defaultValue(fallback) {}

std::int64_t LongData::Value() const {
    // The default goes in as text too, so one parse serves both cases: an absent key with default
    // 25 yields "25", then 25.
    const std::string stored = Store().GetString(key, std::to_string(defaultValue));
    const auto parsed = TextForm::ParseInt64(stored);
    if (!parsed) Fail("stored text \"" + stored + "\" is not a 64-bit whole number");
    return *parsed;
}

void LongData::SetValue(std::int64_t value) {
    Check(Store().SetString(key, std::to_string(value)));
}

std::string LongData::ToString() const {
    return std::to_string(Value());
}

void LongData::ResetValue(std::string_view text) {
    const auto parsed = TextForm::ParseInt64(text);
    if (!parsed) Fail("\"" + std::string(text) + "\" is not a 64-bit whole number");
    SetValue(*parsed);
}
