/*
 * Converts between clock moments, date texts and calendar values. Now and UtcNow both go through
 * FromTimePoint and differ only in the zone applied. Parse walks the text with one shared
 * position, which ReadNumber and Take advance on success and leave alone on failure, and checks
 * the ranges at the end. MillisecondsSince1970 goes the other way by plain calendar arithmetic,
 * with no zone involved.
 */
#include "game/util/DateTime.h"

#include <charconv>
#include <ctime>

namespace {

// Reads 1 to `maxDigits` decimal digits at `pos`; advances `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, int minDigits,
                              int maxDigits) {
    std::size_t end = pos;
    while (end < text.size() && end - pos < static_cast<std::size_t>(maxDigits) &&
           text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < static_cast<std::size_t>(minDigits)) return std::nullopt;
    int value = 0;
    // The callers ask for at most four digits, so the value fits an int and the conversion result
    // needs no check.
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return value;
}

bool Take(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point moment, bool local) {
    using namespace std::chrono;
    // floor rounds toward the past, also before 1970, so the millisecond part stays 0 to 999: one
    // millisecond before 1970 becomes second -1 with 999 ms, where truncation would give -1 ms.
    const auto ms = floor<milliseconds>(moment);
    const auto secs = floor<seconds>(ms);
    const std::time_t t = system_clock::to_time_t(secs);
    std::tm parts{};
    // The _r forms fill our own struct; std::localtime shares one buffer
    // with every other caller in the process.
    if (local)
        localtime_r(&t, &parts);
    else
        gmtime_r(&t, &parts);
    DateTime d;
    // std::tm counts years from 1900 and months from 0.
    d.year = parts.tm_year + 1900;
    d.month = parts.tm_mon + 1;
    d.day = parts.tm_mday;
    d.hour = parts.tm_hour;
    d.minute = parts.tm_min;
    d.second = parts.tm_sec;
    d.millisecond = static_cast<int>((ms - secs).count());
    return d;
}

DateTime DateTime::Now() {
    return FromTimePoint(std::chrono::system_clock::now(), true);
}

DateTime DateTime::UtcNow() {
    return FromTimePoint(std::chrono::system_clock::now(), false);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

    DateTime d;
    std::size_t pos = 0;
    const auto year = ReadNumber(text, pos, 4, 4);
    if (!year || pos >= text.size()) return std::nullopt;
    // The first separator fixes the second one: "2024-01/05" is refused at the next Take.
    const char separator = text[pos];
    if (separator != '-' && separator != '/') return std::nullopt;
    ++pos;
    const auto month = ReadNumber(text, pos, 1, 2);
    if (!month || !Take(text, pos, separator)) return std::nullopt;
    const auto day = ReadNumber(text, pos, 1, 2);
    if (!day) return std::nullopt;
    d.year = *year;
    d.month = *month;
    d.day = *day;

    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        const auto hour = ReadNumber(text, pos, 1, 2);
        if (!hour || !Take(text, pos, ':')) return std::nullopt;
        const auto minute = ReadNumber(text, pos, 1, 2);
        if (!minute) return std::nullopt;
        d.hour = *hour;
        d.minute = *minute;
        if (Take(text, pos, ':')) {
            const auto second = ReadNumber(text, pos, 1, 2);
            if (!second) return std::nullopt;
            d.second = *second;
            if (Take(text, pos, '.')) {
                const std::size_t start = pos;
                const auto fraction = ReadNumber(text, pos, 1, 3);
                if (!fraction) return std::nullopt;
                int ms = *fraction;
                // Missing digits count as zeros on the right: ".5" becomes 500 and ".25" becomes
                // 250.
                for (std::size_t digits = pos - start; digits < 3; ++digits) ms *= 10;
                d.millisecond = ms;
            }
        }
        // The result is ignored because the "Z" is optional. It is not recorded either, so the
        // value is the same with or without it.
        Take(text, pos, 'Z');
        // Anything left over refuses the text, such as a fourth fraction digit.
        if (pos != text.size()) return std::nullopt;
    }

    const std::chrono::year_month_day date{std::chrono::year(d.year),
                                           std::chrono::month(static_cast<unsigned>(d.month)),
                                           std::chrono::day(static_cast<unsigned>(d.day))};
    // The digit counts alone would let month 13 or 2023-02-29 through; ok() refuses both.
    if (!date.ok() || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    return d;
}

std::int64_t DateTime::MillisecondsSince1970() const {
    using namespace std::chrono;
    // Expects a month from 1 to 12. Leap days are counted by the calendar conversion; 1970-01-02
    // 00:00 gives 86400000.
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    const auto moment =
        date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
    return duration_cast<milliseconds>(moment.time_since_epoch()).count();
}
