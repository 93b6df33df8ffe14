// DateTime: a calendar date and time of day, the form in which the game shows,
// logs and counts dates. It carries no time zone; whoever makes one says
// whether it is local or UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

// A calendar value with millisecond precision (Gregorian calendar).
struct DateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime&) const = default;

    // The wall clock as local date and time.
    static DateTime Now();
    // The wall clock as UTC date and time.
    static DateTime UtcNow();
    // A moment of the wall clock as UTC, or as local time with `local`.
    static DateTime FromTimePoint(std::chrono::system_clock::time_point moment, bool local);

    // Reads a date with an optional time of day. The date is "yyyy-MM-dd" or
    // "yyyy/MM/dd"; the time follows after a space or a "T" as "HH:mm",
    // "HH:mm:ss" or "HH:mm:ss.fff" (one to three fraction digits), and may end
    // in "Z". Month, day and the time's parts may have one digit or two; spaces
    // around the whole text are ignored. Nothing when the text is not such a
    // date or names a day that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);

    // Milliseconds from 1970-01-01 00:00 to this calendar value, reading both
    // in the same (unnamed) zone; negative before 1970.
    std::int64_t MillisecondsSince1970() const;
};
