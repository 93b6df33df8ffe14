// The quadratic Bézier points the star flights and BezierMove use.
#include <gtest/gtest.h>

#include "game/core/path/CurveUtils.h"
#include "tests/game/path/PathFixture.h"

namespace {

// Compares curve points with values worked out from three fixed control points. The first test
// checks the single-point function by hand-written weights, and the second then uses that function
// as the measure for the list. The points differ on each axis, so a mixed-up axis or control point
// shows.
const ph::Vec3 Start{0, 0, 0};
const ph::Vec3 Center{2, 4, -2};
const ph::Vec3 End{4, 0, 6};

TEST(CurveUtils, BezierPointStartsAtStartPassesTheWeightedMiddleAndEndsAtEnd) {
    struct Case {
        float t;
        ph::Vec3 expected;
    };
    // The weights are (1-t)², 2t(1-t) and t². At t = 0.25 that gives 0.5625, 0.375 and 0.0625.
    const Case cases[] = {
        {0.0f, Start},
        {0.5f, 0.25f * Start + 0.5f * Center + 0.25f * End},
        {1.0f, End},
        {0.25f, 0.5625f * Start + 0.375f * Center + 0.0625f * End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const ph::Vec3 got = CurveUtils::GetBezierPoint(Start, Center, End, c.t);
        EXPECT_TRUE(Near(got, c.expected)) << Text(got) << " vs " << Text(c.expected);
    }
}

TEST(CurveUtils, BezierPointsAreEvenInTAndNeverIncludeTheEnd) {
    const auto points = CurveUtils::GetBezierPoints(Start, Center, End, 300);
    ASSERT_EQ(points.size(), 300u);
    EXPECT_EQ(points.front(), Start);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Point i lies at t = i / count, so the last of 300 is at 299/300, just short of the end.
        const ph::Vec3 expected =
            CurveUtils::GetBezierPoint(Start, Center, End, static_cast<float>(i) / 300.0f);
        ASSERT_TRUE(Near(points[i], expected)) << i;
        ASSERT_FALSE(Near(points[i], End, 1e-6f)) << "point " << i << " is the end";
    }
    EXPECT_TRUE(Near(points.back(), CurveUtils::GetBezierPoint(Start, Center, End, 299.0f / 300)));

    // A count of zero or less gives an empty list, and a count of 1 only the start.
    EXPECT_TRUE(CurveUtils::GetBezierPoints(Start, Center, End, 0).empty());
    EXPECT_TRUE(CurveUtils::GetBezierPoints(Start, Center, End, -3).empty());
    EXPECT_EQ(CurveUtils::GetBezierPoints(Start, Center, End, 1), std::vector<ph::Vec3>{Start});
}

}  // namespace
