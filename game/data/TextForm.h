// TextForm: the text forms of persisted scalars, in one place so that every
// handle writes exactly what it reads back, whatever the device's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/util/DateTime.h"

// Invariant number and date-time texts. Parsers ignore blanks (space, tab,
// CR, LF) around the text and accept one leading '+' or '-'; anything else
// that is not the whole number, decimal or date-time gives nothing.
class TextForm {
public:
    // A whole number that fits in 32 bits, or nothing.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
    // A whole number that fits in 64 bits, or nothing.
    static std::optional<std::int64_t> ParseInt64(std::string_view text);
    // A decimal ("5.5", "-25", "1e+20", "nan", "inf") within the float range, or nothing.
    static std::optional<float> ParseFloat(std::string_view text);
    // The shortest decimal text that reads back as exactly `value` ("0.035", "-25").
    static std::string FormatFloat(float value);

    // "yyyy-MM-dd HH:mm:ss.fff"; `value` must be Valid.
    static std::string FormatDateTime(const DateTime& value);
    // A date with an optional time ("yyyy-MM-dd", "yyyy/MM/dd", then " HH:mm[:ss[.fff]]")
    // in years 1 to 9999, or nothing.
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    // True for a real calendar day of years 1 to 9999 with a time of day and
    // milliseconds in range: the values FormatDateTime can write.
    static bool Valid(const DateTime& value);
    // 0001-01-01 00:00:00.000, the earliest date-time the game can hold.
    static constexpr DateTime EarliestDateTime{1, 1, 1, 0, 0, 0, 0};
};
