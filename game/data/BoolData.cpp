/*
 * Maps a switch onto an integer in the store; the text forms go through Value and SetValue, so
 * they share its reading and writing rules.
 */
#include "game/data/BoolData.h"

BoolData::BoolData(std::string storeKey, bool fallback)
    : PersistedData(std::move(storeKey)), defaultValue(fallback) {}

bool BoolData::Value() const {
    return Store().GetInt(key, defaultValue ? 1 : 0) > 0;
}

void BoolData::SetValue(bool value) {
    Check(Store().SetInt(key, value ? 1 : 0));
}

std::string BoolData::ToString() const {
    return Value() ? "True" : "False";
}

void BoolData::ResetValue(std::string_view text) {
    SetValue(text != "0");
}
