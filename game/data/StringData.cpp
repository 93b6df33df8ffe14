/*
 * Keeps no copy of the text: each read and each write goes to the store under the handle's key,
 * with the fallback covering an absent key.
 */
#include "game/data/StringData.h"

StringData::StringData(std::string storeKey, std::string fallback)
    : PersistedData(std::move(storeKey)), defaultValue(std::move(fallback)) {}

std::string StringData::Value() const {
    return Store().GetString(key, defaultValue);
}

void StringData::SetValue(std::string_view value) {
    Check(Store().SetString(key, value));
}

std::string StringData::ToString() const {
    return Value();
}

void StringData::ResetValue(std::string_view text) {
    SetValue(text);
}
