/*
 * Passes a 32-bit number straight to and from the store's integer slot, with edited text parsed
 * first and then written through SetValue.
 */
#include "game/data/IntData.h"

#include "game/data/TextForm.h"

IntData::IntData(std::string storeKey, std::int32_t fallback)
    : PersistedData(std::move(storeKey)), defaultValue(fallback) {}

std::int32_t IntData::Value() const {
    return Store().GetInt(key, defaultValue);
}

void IntData::SetValue(std::int32_t value) {
    Check(Store().SetInt(key, value));
}

std::string IntData::ToString() const {
    return std::to_string(Value());
}

void IntData::ResetValue(std::string_view text) {
    const auto parsed = TextForm::ParseInt32(text);
    // Fail throws, so the dereference below is reached only with a parsed number.
    if (!parsed) Fail("\"" + std::string(text) + "\" is not a 32-bit whole number");
    SetValue(*parsed);
}
