// The random helpers of CoreUtils::Utils and their error lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/util/DateTime.h"
#include "game/util/Dbg.h"
#include "game/util/Extensions.h"
#include "game/util/Utils.h"
#include "tests/game/util/LogCapture.h"

namespace {

using CoreUtils::Utils;

class UtilsRandomTest : public ::testing::Test {
protected:
    // A fixed seed makes the draws the same on each run, so the checks that need every value to
    // turn up do not fail by chance.
    void SetUp() override {
        ph::Engine::Reset();
        ph::Random::Seed(1234);
    }
    void TearDown() override { ph::Engine::Reset(); }
};

TEST_F(UtilsRandomTest, RandomCoversBothEndsInEitherOrder) {
    struct Case {
        int num1, num2;
    };
    // Ascending, descending, across zero, and a range of a single value.
    const Case cases[] = {{1, 3}, {3, 1}, {-2, 2}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num1) + "," + std::to_string(c.num2));
        std::set<int> seen;
        // With at most five values, 400 draws leave practically no chance of missing one.
        for (int i = 0; i < 400; ++i) seen.insert(Utils::Random(c.num1, c.num2));
        std::set<int> all;
        for (int v = std::min(c.num1, c.num2); v <= std::max(c.num1, c.num2); ++v) all.insert(v);
        // Comparing whole sets catches both a value that never comes and one outside the range.
        EXPECT_EQ(seen, all);
    }
}

TEST_F(UtilsRandomTest, RandomAtTheTopOfTheIntRange) {
    // max + 1 does not exist there; the range must still be drawn, and whole.
    const int top = std::numeric_limits<int>::max();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Utils::Random(top - 1, top));
    EXPECT_EQ(seen, (std::set<int>{top - 1, top}));
}

TEST_F(UtilsRandomTest, CoinFlipsFollowTheirDraw) {
    // Both map a draw from {0, 1}; replaying the shared generator shows which.
    ph::Random::Seed(9);
    // The upper end of Range is exclusive, so these are zeros and ones. Replaying them works as
    // long as each helper takes exactly one draw; an extra one would shift all later comparisons.
    std::vector<int> draws;
    for (int i = 0; i < 64; ++i) draws.push_back(ph::Random::Range(0, 2));
    ph::Random::Seed(9);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(Utils::RandomOne(), draws[static_cast<std::size_t>(i)] == 0 ? -1 : 1);
    // Starts at 32 because RandomOne has used up the first half of the replayed sequence.
    for (int i = 32; i < 64; ++i)
        EXPECT_EQ(Utils::RandomBool(), draws[static_cast<std::size_t>(i)] == 1);
    // Both values must occur, or one side of the mapping would go untested.
    EXPECT_NE(std::count(draws.begin(), draws.end(), 0), 0);
    EXPECT_NE(std::count(draws.begin(), draws.end(), 1), 0);
}

TEST_F(UtilsRandomTest, RandomUnduplicated) {
    struct Case {
        int min, max, count;
        std::size_t size;
        bool error;
    };
    // Covers a count equal to the whole range, a smaller one, none at all, and a one-value range.
    // In the last row 1 to 3 holds three numbers but five are asked for, so three come back along
    // with an error.
    const Case cases[] = {
        {1, 10, 10, 10, false}, {1, 10, 3, 3, false}, {-5, 5, 0, 0, false},
        {7, 7, 1, 1, false},    {1, 3, 5, 3, true},  // too few: logged, the whole range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // Made anew for each case, so a line logged by one case cannot be counted in the next.
        LogCapture log;
        const std::vector<int> numbers = Utils::RandomUnduplicated(c.min, c.max, c.count);
        EXPECT_EQ(numbers.size(), c.size);
        // A set drops duplicates, so equal sizes mean that no number came twice.
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
        for (const int n : numbers) {
            EXPECT_GE(n, c.min);
            EXPECT_LE(n, c.max);
        }
        if (c.error) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].severity, ph::LogSeverity::Error);
            EXPECT_EQ(log.Bodies()[0], "UnduplicatedRandom error! num Count doesn't enought");
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST_F(UtilsRandomTest, GetRandomNumDrawsWithoutReplacement) {
    std::vector<int> origin = {10, 20, 30, 40, 50};
    LogCapture log;
    const std::vector<int> picked = Utils::GetRandomNum(origin, 3, 0);
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(origin.size(), 2u);  // the caller's list lost what was drawn
    // Putting the drawn and the remaining elements back together must give the original list,
    // which rules out lost, repeated or invented elements.
    std::vector<int> together = picked;
    together.insert(together.end(), origin.begin(), origin.end());
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UtilsRandomTest, GetRandomNumWithASeedRepeats) {
    // The copy is taken before the first call, because GetRandomNum removes what it draws from the
    // list it is given.
    std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    const auto first = Utils::GetRandomNum(a, 4, 17);
    // Moves the shared generator to another state, so equal results can come from nothing but the
    // seed argument.
    ph::Random::Seed(999);  // whatever came before, the seed decides
    const auto second = Utils::GetRandomNum(b, 4, 17);
    EXPECT_EQ(first, second);
}

TEST_F(UtilsRandomTest, GetRandomNumFromTooShortAList) {
    std::vector<std::string> origin = {"a", "b"};
    LogCapture log;
    const auto picked = Utils::GetRandomNum(origin, 5, 0);
    // The platform log directly, without the Dbg head; then every element.
    EXPECT_EQ(
        log.lines,
        (std::vector<LoggedLine>{{ph::LogSeverity::Error, "originList Count is not enough"}}));
    // Two elements exist and five were asked for: both are handed over and the caller's list ends
    // up empty.
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_TRUE(origin.empty());
}

TEST_F(UtilsRandomTest, TodayCounters) {
    // Read on both sides of the counters. Days and months do not run backwards, so each counter
    // must lie between the values computed from the two readings, even if the date changes in
    // between.
    const DateTime before = DateTime::Now();
    const int day = Utils::DaySince1970();
    const int month = Utils::MonthSince1970();
    const DateTime after = DateTime::Now();
    // Midnight may pass between the reads.
    EXPECT_GE(day, Extensions::DaySince1970(before));
    EXPECT_LE(day, Extensions::DaySince1970(after));
    EXPECT_GE(month, Extensions::MonthSince1970(before));
    EXPECT_LE(month, Extensions::MonthSince1970(after));
}

}  // namespace
