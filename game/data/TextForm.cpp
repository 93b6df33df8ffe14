/*
 * Turns text into numbers and date-times and back, independent of the locale. Number parsing trims
 * blanks, drops one leading plus and then demands that the converter consume every remaining
 * character, so a partial match such as "12abc" gives nothing. Date-times are trimmed, parsed by
 * the calendar type and then held to the same range check that values must pass before they are
 * formatted.
 */
#include "game/data/TextForm.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blanks);
    // Empty or all-blank text has no first character to keep; the parsers then refuse the empty
    // view.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// from_chars takes '-' but not '+'; people editing values type both.
std::string_view DropPlus(std::string_view text) {
    // A plus that stands alone or before another sign stays, so from_chars refuses it; dropping it
    // from "+-5" would let that read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = DropPlus(Trim(text));
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An end short of the text means leftovers: "5.5" stops at the point. "2147483648" is out of
    // range for 32 bits.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> TextForm::ParseInt32(std::string_view text) {
    return ParseWhole<std::int32_t>(text);
}

std::optional<std::int64_t> TextForm::ParseInt64(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<float> TextForm::ParseFloat(std::string_view text) {
    text = DropPlus(Trim(text));
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string TextForm::FormatFloat(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 32 characters hold any float's shortest form
    return std::string(buffer, end);
}

std::string TextForm::FormatDateTime(const DateTime& value) {
    // Room for seven full-width ints, so even a nonsense value prints whole
    // in the error that refuses it.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", value.year,
                  value.month, value.day, value.hour, value.minute, value.second,
                  value.millisecond);
    return buffer;
}

std::optional<DateTime> TextForm::ParseDateTime(std::string_view text) {
    std::optional<DateTime> parsed = DateTime::Parse(Trim(text));
    // The calendar parser also takes year 0, which no stored form can name.
    if (!parsed || !Valid(*parsed)) return std::nullopt;
    return parsed;
}

bool TextForm::Valid(const DateTime& value) {
    // These bounds come before the chrono types, which keep month and day in a small unsigned
    // field and cannot represent arbitrary ints.
    if (value.year < 1 || value.year > 9999 || value.month < 1 || value.month > 12 ||
        value.day < 1 || value.day > 31)
        return false;
    const std::chrono::year_month_day date{std::chrono::year(value.year),
                                           std::chrono::month(static_cast<unsigned>(value.month)),
                                           std::chrono::day(static_cast<unsigned>(value.day))};
    // ok() settles the day against its month and year: 2024-02-29 passes, 2023-02-29 does not.
    return date.ok() && value.hour >= 0 && value.hour <= 23 && value.minute >= 0 &&
           value.minute <= 59 && value.second >= 0 && value.second <= 59 &&
           value.millisecond >= 0 && value.millisecond <= 999;
}
