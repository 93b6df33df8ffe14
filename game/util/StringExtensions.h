// StringExtensions: exact arithmetic on non-negative whole numbers of any
// size held as decimal digit texts (the game's large counts), and their short
// form with unit letters ("1.23M", "12.34AA").
//
// A big number is a text of decimal digits, most significant first, without
// sign or leading zeros; zero is "0". Every operation takes and gives such
// texts; other texts are outside their domain (see each operation for the
// few that are still given an answer). The e-mail check of the withdrawal
// form (IsEmail) joins this class with that form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Static big-number helpers.
class StringExtensions {
public:
    // The exact sum.
    static std::string Add(std::string_view a, std::string_view b);
    // The exact difference when a > b; "0" when a <= b (never negative).
    static std::string Sub(std::string_view a, std::string_view b);
    // The exact product.
    static std::string Mul(std::string_view a, std::string_view b);
    // a times `factor` to four decimals of the factor, truncated, at least
    // "1": the whole part of a * trunc(factor * 10000) / 10000 when that
    // product is above 10000, else "1". The factor's scaling is done in
    // float, as the values were tuned with. A negative or non-finite factor
    // counts as 0.
    static std::string Mul(std::string_view a, float factor);
    // An approximate a / b: "1" when the texts are equal; `minValue` when
    // a < b; otherwise a times the eight-digit reciprocal of b's first four
    // digits, scaled back. 1000000 / 3 gives "333333"; 123456789 / 12345
    // gives "10004". A quotient that comes out below 1 gives "0"; a divisor
    // "0" gives `minValue`.
    static std::string Div(std::string_view a, std::string_view b, std::string_view minValue);

    // Comparisons: a shorter text is smaller; texts of equal length compare
    // digit by digit from the left.
    static bool Less(std::string_view a, std::string_view b);
    static bool Greater(std::string_view a, std::string_view b);
    static bool LessOrEqual(std::string_view a, std::string_view b);
    static bool GreaterOrEqual(std::string_view a, std::string_view b);

    // `a` shortened by groups of three digits: the head digits, ".", the next
    // two digits (truncated) and the unit ("K", "M", "G", "T", then "AA" to
    // "ZZ"). Below 1000 the text itself; past the last unit "ZZ" the head
    // grows: 999 gives "999", 1000 "1.00K", 1234567 "1.23M".
    static std::string ToUnitString(std::string_view a);

    // True when `email` contains, anywhere, a match of
    // "([a-zA-Z0-9_\.\-])+\@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+": a run of
    // letters, digits, "_", "." or "-", an "@", one or more labels each
    // followed by ".", and two or more letters or digits. Texts longer than
    // MaxEmailBytes are refused without a search. The search runs in linear
    // time, whatever the text.
    static constexpr std::size_t MaxEmailBytes = 254;
    static bool IsEmail(std::string_view email);
};
