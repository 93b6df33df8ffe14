// DateTimeData: a persisted calendar date and time.
#pragma once

#include "game/data/PersistedData.h"
#include "game/util/DateTime.h"

// A date-time kept as text in one fixed, locale-free form,
// "yyyy-MM-dd HH:mm:ss.fff" (2024-05-01 08:30:00.250). The form carries the
// milliseconds DateTime holds, so every value reads back exactly as it was
// written, on any device.
//
// An absent key reads as the earliest date-time, 0001-01-01 00:00:00.000;
// the default given to the constructor is kept but never read, which is how
// the game has always behaved.
class DateTimeData final : public PersistedData {
public:
    // A handle on `storeKey`; `fallback` is held only.
    DateTimeData(std::string storeKey, const DateTime& fallback);

    // One store read; stored text that is not a date-time raises ph::Error
    // naming the key and writes nothing.
    DateTime Value() const;
    // One store write. A value that is no real date-time of years 1 to 9999
    // (month 13, hour 24) raises ph::Error and writes nothing.
    void SetValue(const DateTime& value);

    // The stored form of the current value; raises like Value.
    std::string ToString() const override;
    // Stores `text` read as a date-time ("2024-05-01", "2024/5/1 8:30",
    // "2024-05-01 08:30:00.25") and re-written in the stored form; other text
    // raises ph::Error and writes nothing.
    void ResetValue(std::string_view text) override;

private:
    [[maybe_unused]] const DateTime defaultValue;
};
