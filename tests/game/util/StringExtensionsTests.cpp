// Big numbers as digit texts: exact arithmetic against 64-bit arithmetic and
// hand-checked long cases, the approximate Mul and Div, the comparisons and
// the unit abbreviations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/util/StringExtensions.h"

namespace {

using SE = StringExtensions;

// Values spread over every magnitude up to 19 digits, from a fixed stream.
std::uint64_t NextValue(std::uint64_t& state) {
    // A linear congruential step; unsigned overflow wraps modulo 2^64, which is the intended
    // arithmetic. The caller keeps the state, so the same start gives the same values on each run.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top five bits give 0 to 31. The remainder by 19 folds 19 to 31 back onto 0 to 12, so
    // lengths of 1 to 13 digits turn up more often than longer ones.
    const int digits = static_cast<int>((state >> 59) % 19) + 1;  // 1 to 19 digits
    std::uint64_t limit = 1;
    // Reaches at most 10^19, which still fits in 64 unsigned bits; a twentieth round would
    // overflow.
    for (int i = 0; i < digits; ++i) limit *= 10;
    // Drops the three lowest bits, which repeat quickest in a generator of this kind. What is left
    // is below 2^61, so the longest values stay under about 2.3 * 10^18.
    return (state >> 3) % limit;
}

TEST(StringExtensionsExact, AgreesWithUint64Arithmetic) {
    std::uint64_t state = 2024;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t a = NextValue(state) / 2;  // sums stay inside 64 bits
        const std::uint64_t b = NextValue(state) / 2;
        const std::string x = std::to_string(a), y = std::to_string(b);
        // ASSERT stops at the first mismatch, and this trace then names the pair that caused it.
        SCOPED_TRACE(x + " " + y);
        ASSERT_EQ(SE::Add(x, y), std::to_string(a + b));
        // Sub does not go below zero, so the unsigned difference is formed just where a is larger
        // and cannot wrap.
        ASSERT_EQ(SE::Sub(x, y), a > b ? std::to_string(a - b) : "0");
        // Cut to 32 bits each, because the largest product, (2^32 - 1)^2, still fits in 64 bits
        // and can serve as the reference.
        const std::uint64_t small1 = a % 4294967296ULL, small2 = b % 4294967296ULL;
        ASSERT_EQ(SE::Mul(std::to_string(small1), std::to_string(small2)),
                  std::to_string(small1 * small2));
        ASSERT_EQ(SE::Less(x, y), a < b);
        ASSERT_EQ(SE::Greater(x, y), a > b);
        ASSERT_EQ(SE::LessOrEqual(x, y), a <= b);
        ASSERT_EQ(SE::GreaterOrEqual(x, y), a >= b);
    }
}

TEST(StringExtensionsExact, LongNumbers) {
    struct Case {
        const char *a, *b, *sum, *difference, *product;
    };
    // Operands and results that mostly go far past 64 bits, with a carry through every digit (all
    // nines plus 1), a borrow through every zero (10^30 minus 1) and a zero operand.
    const Case cases[] = {
        {"123456789012345678901234567890", "98765432109876543210", "123456789111111111011111111100",
         "123456788913580246791358024680", "12193263113702179522496570642237463801111263526900"},
        {"31415926535897932384626433832795028841971", "27182818284590452353602874713526624977572",
         "58598744820488384738229308546321653819543", "4233108251307480031023559119268403864399",
         "853973422267356706546355086954657449503455193948303503303487013041299071007274412"},
        {"99999999999999999999999", "1", "100000000000000000000000", "99999999999999999999998",
         "99999999999999999999999"},
        {"1000000000000000000000000000000", "1", "1000000000000000000000000000001",
         "999999999999999999999999999999", "1000000000000000000000000000000"},
        {"1000000000000000000000000000000", "1000000000000000000000000000000",
         "2000000000000000000000000000000", "0",
         "1000000000000000000000000000000000000000000000000000000000000"},
        {"0", "123456789012345678901234567890", "123456789012345678901234567890", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(SE::Add(c.a, c.b), c.sum);
        // Add and Mul are tried both ways round, so the shorter text is also the first argument.
        // Sub is left out because its result depends on the order.
        EXPECT_EQ(SE::Add(c.b, c.a), c.sum);
        EXPECT_EQ(SE::Sub(c.a, c.b), c.difference);
        EXPECT_EQ(SE::Mul(c.a, c.b), c.product);
        EXPECT_EQ(SE::Mul(c.b, c.a), c.product);
    }
}

TEST(StringExtensionsExact, SmallEdges) {
    struct Case {
        const char *a, *b, *sum, *difference, *product;
    };
    // The difference column also checks the length of the result: 1000 - 1 must give "999" with no
    // leading zero, and 7 - 7 must give "0" and not an empty text.
    const Case cases[] = {
        {"5", "7", "12", "0", "35"},  // never negative
        {"7", "7", "14", "0", "49"},
        {"999", "1", "1000", "998", "999"},
        {"1000", "1", "1001", "999", "1000"},
        {"0", "0", "0", "0", "0"},
        {"10", "0", "10", "10", "0"},
        {"100", "99", "199", "1", "9900"},  // borrow through every digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(SE::Add(c.a, c.b), c.sum);
        EXPECT_EQ(SE::Sub(c.a, c.b), c.difference);
        EXPECT_EQ(SE::Mul(c.a, c.b), c.product);
    }
}

TEST(StringExtensionsApproximate, MulByFactor) {
    struct Case {
        const char* a;
        float factor;
        const char* expected;
    };
    // The factor is scaled by 10000 to a whole number, multiplied in, and the last four digits are
    // cut. For 12345 * 1.5 that is 12345 * 15000 = 185175000, hence 18517. For 3 * 0.3 it is 9000,
    // nothing remains, and the floor of 1 applies.
    const Case cases[] = {
        {"12345", 1.5f, "18517"},
        {"0", 2.0f, "1"},  // never below 1
        {"1", 1.0f, "1"},  // 10000 exactly gives 1
        {"2", 1.0f, "2"},
        {"3", 0.3f, "1"},
        {"10000", 0.7f, "7000"},    // 0.7f * 10000 is 7000 in float (6999.9998 in double)
        {"3", 3333.3333f, "9999"},  // the factor is cut to four decimals
        {"100", 0.00001f, "1"},     // scales to 0
        {"100", -2.0f, "1"},        // a negative factor counts as 0
        {"123456789012345678901234567890", 2.5f, "308641972530864197253086419725"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " * " + std::to_string(c.factor));
        // The factor is a float, which selects the approximate overload rather than the exact one
        // for two texts.
        EXPECT_EQ(SE::Mul(c.a, c.factor), c.expected);
    }
}

TEST(StringExtensionsApproximate, Div) {
    struct Case {
        const char *a, *b, *minValue, *expected;
    };
    // Results follow a cut reciprocal, not exact division. For 123456789 / 12345 the divisor is
    // cut to 1234, whose share of 10^8 is 81037; 123456789 * 81037 with nine digits dropped leaves
    // 10004. The text "min" is not a number, so it shows minValue coming back as given. Equality
    // is decided first, so 0 / 0 gives 1.
    const Case cases[] = {
        {"1000000", "3", "0", "333333"},
        {"123456789", "12345", "0", "10004"},  // exact quotient 10000.55
        {"300000000", "3", "0", "99999996"},   // the float reciprocal of 3 is 33333332
        {"7", "7", "5", "1"},                  // equal texts, whatever minValue
        {"0", "0", "5", "1"},
        {"99", "100", "min", "min"},
        {"5", "3", "0", "1"},
        {"100", "7", "0", "14"},
        {"1000", "999", "0", "1"},
        {"987654321987654321", "123456789", "0", "8003654329"},  // b cut to 1234
        // The cut reciprocal puts this quotient just below 1; nothing is left
        // of the digits, which is 0 rather than an empty text.
        {"300000001", "300000000", "min", "0"},
        {"5", "0", "min", "min"},  // no quotient by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SE::Div(c.a, c.b, c.minValue), c.expected);
    }
}

TEST(StringExtensionsCompare, ShorterIsSmallerThenDigitByDigit) {
    struct Case {
        const char *a, *b;
        bool less, greater;
    };
    // The first row would fail under plain text order, where "9" sorts after "10". Length decides
    // first, which holds for numbers without leading zeros.
    const Case cases[] = {
        {"9", "10", true, false},
        {"10", "9", false, true},
        {"123", "124", true, false},
        {"124", "123", false, true},
        {"500", "500", false, false},
        {"0", "0", false, false},
        {"99999999999999999999", "100000000000000000000", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " ? " + c.b);
        EXPECT_EQ(SE::Less(c.a, c.b), c.less);
        EXPECT_EQ(SE::Greater(c.a, c.b), c.greater);
        // The two inclusive comparisons are the negations of the opposite strict ones, so the
        // table needs no further columns.
        EXPECT_EQ(SE::LessOrEqual(c.a, c.b), !c.greater);
        EXPECT_EQ(SE::GreaterOrEqual(c.a, c.b), !c.less);
    }
}

TEST(StringExtensionsUnits, Boundaries) {
    // "1" followed by zeros: the head and unit change at every third digit.
    const auto power = [](std::size_t zeros) { return "1" + std::string(zeros, '0'); };
    struct Case {
        std::string a;
        std::string expected;
    };
    // K, M, G and T cover powers 10^3 to 10^12; the two-letter units start at 10^15. AA is thus
    // group 5, AZ group 30, BA group 31, and ZZ group 5 + 675 = 680. In the last row 2045 digits
    // minus 3 * 680 leave a head of five, 43217, followed by two more digits.
    const Case cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1.00K"},
        {"999999", "999.99K"},  // truncated, not rounded
        {"1234567", "1.23M"},
        {"1000000000", "1.00G"},
        {"1000000000000", "1.00T"},
        {"999999999999999", "999.99T"},
        {"1000000000000000", "1.00AA"},
        {"12345678901234567", "12.34AA"},
        {power(18), "1.00AB"},
        {power(3 * 30), "1.00AZ"},
        {power(3 * 31), "1.00BA"},
        {power(3 * 680), "1.00ZZ"},
        {power(3 * 680 - 1), "100.00ZY"},
        {power(3 * 680 + 3), "1000.00ZZ"},  // past the last unit the head grows
        {"4321" + std::string(3 * 680 + 1, '7'), "43217.77ZZ"},
    };
    for (const Case& c : cases) {
        // Traces the length, because some of these texts have more than 2000 digits.
        SCOPED_TRACE(c.a.size());
        EXPECT_EQ(SE::ToUnitString(c.a), c.expected);
    }
}

}  // namespace
