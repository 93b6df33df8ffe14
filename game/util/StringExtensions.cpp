/*
 * Does whole-number arithmetic on decimal texts of any length, digit by digit, and shortens them
 * for display. Add, Sub and Mul reverse their inputs so that index i holds the 10^i digit, work in
 * the file-local helpers and reverse the result back. Comparison goes by length first, so the
 * helpers trim high zeros from what they return. Div multiplies by a scaled reciprocal, and
 * scaling by a float goes through both Mul and Div.
 */
#include "game/util/StringExtensions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/regex/Regex.h"

namespace {

// Digits least significant first, as the schoolbook steps work on them.
std::string Reversed(std::string_view digits) {
    return std::string(digits.rbegin(), digits.rend());
}

// Removes high zeros of reversed digits, keeping at least one digit.
void TrimHighZeros(std::string& reversed) {
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
}

// The shorter number is padded with high zeros, and the extra place takes the last carry: 99 + 1
// needs three digits.
std::string AddReversed(std::string x, std::string y) {
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, '0');
    y.resize(n, '0');
    std::string sum(n + 1, '0');
    int carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = (x[i] - '0') + (y[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    sum[n] = static_cast<char>('0' + carry);
    TrimHighZeros(sum);
    return sum;
}

// x - y for reversed x >= y.
std::string SubReversed(std::string x, std::string y) {
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, '0');
    y.resize(n, '0');
    std::string diff(n + 1, '0');
    int borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int d = (x[i] - '0') - (y[i] - '0') - borrow;
        // The borrow passes to the next higher place: 100 - 1 gives 9, 9, 0, trimmed to 99. One
        // left after the top place would be lost, hence x >= y.
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += 10;
        diff[i] = static_cast<char>('0' + d);
    }
    TrimHighZeros(diff);
    return diff;
}

// Reversed x times one digit.
std::string MulDigitReversed(const std::string& x, int digit) {
    std::string product(x.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // At most 9 * 9 + 8 = 89, so the carry stays a single digit and one extra place is enough.
        const int d = (x[i] - '0') * digit + carry;
        product[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    product[x.size()] = static_cast<char>('0' + carry);
    TrimHighZeros(product);
    return product;
}

// The 5 + 26 * 26 = 681 slots end exactly at "ZZ"; slot 5 is "AA", slot 31 "BA". ToUnitString
// returns before it would read slot 0.
const std::array<std::string, 681>& Units() {
    static const std::array<std::string, 681> units = [] {
        std::array<std::string, 681> list;
        list[1] = "K";
        list[2] = "M";
        list[3] = "G";
        list[4] = "T";
        for (std::size_t i = 5; i < list.size(); ++i) {
            const std::size_t code = i - 5;
            list[i] = {static_cast<char>('A' + code / 26), static_cast<char>('A' + code % 26)};
        }
        return list;
    }();
    return units;
}

}  // namespace

std::string StringExtensions::Add(std::string_view a, std::string_view b) {
    return Reversed(AddReversed(Reversed(a), Reversed(b)));
}

std::string StringExtensions::Sub(std::string_view a, std::string_view b) {
    if (LessOrEqual(a, b)) return "0";
    return Reversed(SubReversed(Reversed(a), Reversed(b)));
}

std::string StringExtensions::Mul(std::string_view a, std::string_view b) {
    const std::string x = Reversed(a);
    const std::string y = Reversed(b);
    std::string sum = "0";
    for (std::size_t place = 0; place < y.size(); ++place) {
        std::string partial = MulDigitReversed(x, y[place] - '0');
        // The shift goes in front because the digits are reversed: in 12 * 34 the second partial
        // 36 becomes 360, and 48 + 360 = 408.
        if (partial != "0") partial.insert(0, place, '0');
        sum = AddReversed(std::move(sum), std::move(partial));
    }
    return Reversed(sum);
}

std::string StringExtensions::Mul(std::string_view a, float factor) {
    // In float, not double: 0.7f * 10000 is 7000 in float but 6999.99988 in
    // double, and the tuned factors were worked out the float way.
    const float scaled = factor * 10000.0f;
    std::string k = "0";
    if (std::isfinite(scaled) && scaled >= 1.0f) {
        char digits[64];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<double>(std::trunc(scaled)),
                          std::chars_format::fixed, 0);
        k.assign(digits, end.ptr);
    }
    // With k still "0" the product is below "10000" and Div gives "1". Otherwise the reciprocal is
    // exactly 100000: 250 * 1.5 makes 3750000, then 375.
    return Div(Mul(a, k), "10000", "1");
}

std::string StringExtensions::Div(std::string_view a, std::string_view b,
                                  std::string_view minValue) {
    if (a == b) return "1";
    if (Less(a, b)) return std::string(minValue);
    int d = 0;
    const std::string_view head = b.substr(0, std::min<std::size_t>(4, b.size()));
    std::from_chars(head.data(), head.data() + head.size(), d);
    // No reciprocal of zero: a divisor "0" has no quotient to approximate.
    if (d == 0) return std::string(minValue);
    // Through a 32-bit float on purpose: it turns 33333333 (d = 3) into
    // 33333332, and the counts the game shows were tuned with that value.
    const std::int64_t r = std::llround(static_cast<float>(100000000 / d));
    const std::string p = Mul(a, std::to_string(r));
    // Cuts the reciprocal's eight places plus one for each divisor digit after the fourth. For
    // 123456789 / 12345, r is 81037, p is 10004567810193, and dropping nine digits leaves 10004.
    const std::size_t k = b.size() <= 4 ? 8 : b.size() - 4 + 8;
    // The cut reciprocal can leave a quotient just below 1 (300000001 /
    // 300000000), which has no digits left: that is 0, not an empty text.
    if (p.size() <= k) return "0";
    return p.substr(0, p.size() - k);
}

// Relies on there being no leading zeros: "012" would count as greater than "99".
bool StringExtensions::Less(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// This and the next two are Less with its arguments swapped, its answer negated, or both, so they
// follow any change to it.
bool StringExtensions::Greater(std::string_view a, std::string_view b) {
    return Less(b, a);
}

bool StringExtensions::LessOrEqual(std::string_view a, std::string_view b) {
    return !Less(b, a);
}

bool StringExtensions::GreaterOrEqual(std::string_view a, std::string_view b) {
    return !Less(a, b);
}

std::string StringExtensions::ToUnitString(std::string_view a) {
    const auto& units = Units();
    const std::size_t length = a.size();
    // Subtracting 1 leaves one to three head digits: 123456 has i = 1 and gives "123.45K". The cap
    // takes effect from 2044 digits on.
    const std::size_t i = length == 0 ? 0 : std::min((length - 1) / 3, units.size() - 1);
    if (i == 0) return std::string(a);
    const std::size_t headLength = length - 3 * i;
    std::string text(a.substr(0, headLength));
    text += '.';
    text.append(a.substr(headLength, 2));
    text += units[i];
    return text;
}

bool StringExtensions::IsEmail(std::string_view email) {
    // Built on the first call and reused afterwards.
    static const ph::Regex pattern(
        R"(([a-zA-Z0-9_\.\-])+\@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+)");
    if (email.size() > MaxEmailBytes) return false;
    return pattern.Search(email);
}
