/*
 * Keeps a date and time as text, with TextForm doing the conversion both ways and each failure
 * raised before anything is written.
 */
#include "game/data/DateTimeData.h"

#include "game/data/TextForm.h"

DateTimeData::DateTimeData(std::string storeKey, const DateTime& fallback)
    : PersistedData(std::move(storeKey)), defaultValue(fallback) {}

DateTime DateTimeData::Value() const {
    // The fallback is passed as text too, so an absent key goes through the same parse as a stored
    // value.
    const std::string stored =
        Store().GetString(key, TextForm::FormatDateTime(TextForm::EarliestDateTime));
    const auto parsed = TextForm::ParseDateTime(stored);
    // The dereference below relies on Fail raising instead of returning.
    if (!parsed) Fail("stored text \"" + stored + "\" is not a date and time");
    return *parsed;
}

void DateTimeData::SetValue(const DateTime& value) {
    if (!TextForm::Valid(value)) {
        Fail("cannot store " + TextForm::FormatDateTime(value) +
             ": not a date and time of years 1 to 9999");
    }
    Check(Store().SetString(key, TextForm::FormatDateTime(value)));
}

std::string DateTimeData::ToString() const {
    return TextForm::FormatDateTime(Value());
}

void DateTimeData::ResetValue(std::string_view text) {
    const auto parsed = TextForm::ParseDateTime(text);
    if (!parsed) Fail("\"" + std::string(text) + "\" is not a date and time");
    // Going through SetValue rewrites accepted variants such as "2024/5/1 8:30" in the one stored
    // form.
    SetValue(*parsed);
}
