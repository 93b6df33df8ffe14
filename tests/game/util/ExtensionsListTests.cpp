// Shuffle, splitting, sorting and the small numeric helpers of Extensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/util/Extensions.h"

namespace {

// Checks shuffling, splitting, descending sort and the numeric helpers. The shuffle tests rest on
// equal seeds giving equal draws, so they can repeat a shuffle or replay its draws by hand. Iota
// supplies the ordered list 0 to n-1, against which moved or lost elements show up. The tests that
// read the shared generator seed it first.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ExtensionsShuffle, SameSeedSameOrderAndAPermutation) {
    for (const int seed : {1, 42, 123456, -7}) {
        SCOPED_TRACE(seed);
        std::vector<int> a = Iota(50), b = Iota(50);
        Extensions::Shuffle(a, seed);
        Extensions::Shuffle(b, seed);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, Iota(50));  // 50 elements staying put is beyond chance
        // Sorted back, the list must be 0 to 49 again, so no element was lost or doubled.
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(50));
    }
}

TEST(ExtensionsShuffle, IsFisherYatesFromTheEnd) {
    // Three elements take two draws: k from 0..2 swapped with index 2, then k
    // from 0..1 swapped with index 1. Replaying the draws of the same seed
    // tells where each element must end.
    ph::RandomGenerator replay(99);
    // The upper bound is exclusive, and the order of the two draws matters. If both came out 0, a
    // b c would become c b a after the first swap and b c a after the second.
    const int k1 = replay.Range(0, 3);
    const int k2 = replay.Range(0, 2);
    std::vector<char> expected = {'a', 'b', 'c'};
    std::swap(expected[static_cast<std::size_t>(k1)], expected[2]);
    std::swap(expected[static_cast<std::size_t>(k2)], expected[1]);

    std::vector<char> list = {'a', 'b', 'c'};
    Extensions::Shuffle(list, 99);
    EXPECT_EQ(list, expected);
}

TEST(ExtensionsShuffle, ShortListsDrawNothing) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(size);
        std::vector<std::string> list(size, "only");
        // Two generators with one seed stay in step only while both have drawn equally often, so
        // an equal next number shows that Shuffle drew nothing.
        ph::RandomGenerator used(5), fresh(5);
        Extensions::Shuffle(list, used);
        EXPECT_EQ(list, std::vector<std::string>(size, "only"));
        EXPECT_EQ(used.Range(0, 1000000), fresh.Range(0, 1000000));
    }
}

TEST(ExtensionsShuffle, LeavesTheSharedGeneratorAlone) {
    ph::Random::Seed(77);
    const int first = ph::Random::Range(0, 1000000);
    ph::Random::Seed(77);
    std::vector<int> list = Iota(10);
    Extensions::Shuffle(list);
    Extensions::Shuffle(list, 3);
    EXPECT_EQ(ph::Random::Range(0, 1000000), first);
}

// Empty pieces are dropped, so leading, trailing and doubled separators leave no trace, and a text
// of separators alone gives an empty list.
TEST(ExtensionsLists, SplitChar) {
    struct Case {
        const char* text;
        char c;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1_2,3_4", ',', {"1_2", "3_4"}},
        {",,a,,b,", ',', {"a", "b"}},
        {"", ',', {}},
        {",", ',', {}},
        {"abc", ',', {"abc"}},
        {"3_1", '_', {"3", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensions::SplitChar(c.text, c.c), c.pieces);
    }
}

TEST(ExtensionsLists, SortDescend) {
    std::vector<int> numbers = {3, -1, 7, 3, 0};
    Extensions::SortDescend(numbers);
    EXPECT_EQ(numbers, (std::vector<int>{7, 3, 3, 0, -1}));
    std::vector<std::string> words = {"b", "c", "a"};
    Extensions::SortDescend(words);
    EXPECT_EQ(words, (std::vector<std::string>{"c", "b", "a"}));
}

// Results lie above -180 and up to 180 inclusive: 180 stays, 180.5 becomes -179.5, and 540 loses
// one turn to give 180.
TEST(ExtensionsNumbers, AngleBelow180) {
    struct Case {
        float angle, expected;
    };
    const Case cases[] = {{0, 0},    {180, 180}, {180.5f, -179.5f}, {270, -90},
                          {359, -1}, {-90, -90}, {540, 180}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Extensions::GetAngleBelow180(c.angle), c.expected);
}

TEST(ExtensionsNumbers, JittersStayWithinTheirSpread) {
    ph::Random::Seed(11);
    // Start far outside the range, so the first draw replaces both.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float d = Extensions::Delta(10, 2);
        const float p = Extensions::DeltaPercent(200, 0.1f);
        const float negative = Extensions::Delta(10, -2);  // the same range as +2
        EXPECT_GE(d, 8.0f);
        EXPECT_LE(d, 12.0f);
        EXPECT_GE(p, 180.0f);
        EXPECT_LE(p, 220.0f);
        EXPECT_GE(negative, 8.0f);
        EXPECT_LE(negative, 12.0f);
        low = std::min(low, negative);
        high = std::max(high, negative);
    }
    // Spread over the range, not pinned to one end.
    EXPECT_LT(low, 9.0f);
    // Within 8 to 12, the limits 9 and 11 mark off the outer quarters, and 2000 draws should reach
    // both.
    EXPECT_GT(high, 11.0f);
    EXPECT_FLOAT_EQ(Extensions::Delta(5, 0), 5.0f);
}

}  // namespace
