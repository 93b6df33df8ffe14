/*
 * Keeps a float in the store's float slot, using TextForm only for the text forms.
 */
#include "game/data/FloatData.h"

#include "game/data/TextForm.h"

FloatData::FloatData(std::string storeKey, float fallback)
    : PersistedData(std::move(storeKey)), defaultValue(fallback) {}

float FloatData::Value() const {
    return Store().GetFloat(key, defaultValue);
}

void FloatData::SetValue(float value) {
    Check(Store().SetFloat(key, value));
}

std::string FloatData::ToString() const {
    return TextForm::FormatFloat(Value());
}

void FloatData::ResetValue(std::string_view text) {
    const auto parsed = TextForm::ParseFloat(text);
    // Fail raises, so unreadable text never reaches the dereference or the write below.
    if (!parsed) Fail("\"" + std::string(text) + "\" is not a decimal number");
    SetValue(*parsed);
}
