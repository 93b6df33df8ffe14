/*
 * Checks the easing curves by value and by shape. Every curve is tested at its two ends, many are
 * compared with known values at the middle, and each In, Out and InOut family is tested for
 * symmetry across the whole range. The symmetry checks tie the formulas of a family together, so
 * the table of midpoints does not have to list every curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/tween.h"

namespace ph {
namespace {

struct Midpoint {
    Ease ease;
    float atHalf;  // published values of the easings.net forms
};

// Many entries can be worked out by hand: InQuad is 0.5 squared, 0.25, and OutQuad is 1 - 0.25 =
// 0.75. InBounce is likewise 1 - 0.765625 = 0.234375.
const Midpoint Midpoints[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},   {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},
    {Ease::InQuint, 0.03125f},  {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},
    {Ease::InCirc, 0.1339746f}, {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
    {Ease::InOutElastic, 0.5f},
};

// Count ends the loop, so a curve added before it in the enum is tested without a change here. The
// comparison with 0 leaves practically no tolerance: a bare 2^(10t - 10) gives about 0.00098 at t
// = 0 and would fail.
TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        SCOPED_TRACE("ease #" + std::to_string(i));
        const Ease ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1);
    }
}

TEST(Easing, MidpointsMatchThePublishedCurves) {
    for (const Midpoint& m : Midpoints) {
        SCOPED_TRACE("ease #" + std::to_string(static_cast<int>(m.ease)));
        EXPECT_NEAR(EaseValue(m.ease, 0.5f), m.atHalf, 1e-5f);
    }
    // Two points away from the centre, worked out by hand: 1 - 0.75 squared = 0.4375, and 0.25
    // cubed = 0.015625.
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.25f), 0.4375f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InCubic, 0.25f), 0.015625f, 1e-6f);
}

// Each Out curve is its In curve turned about the centre, and the InOut form
// of the plain families is the In curve squeezed into each half. A slip in
// one formula breaks its family's symmetry.
TEST(Easing, FamiliesAreMirrorImagesOfTheirInCurve) {
    struct Family {
        const char* name;
        Ease in, out, inOut;
        bool squeezed;  // Back and Elastic use their own constants for InOut
    };
    const Family families[] = {
        {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        for (float t = 0.05f; t < 1; t += 0.05f) {
            // For Quad at t = 0.25, Out gives 0.4375 and In at 0.75 gives 0.5625, which add up to
            // 1.
            EXPECT_NEAR(EaseValue(f.out, t), 1 - EaseValue(f.in, 1 - t), 2e-5f) << "t = " << t;
            // InOut is point-symmetric about the centre for every family.
            EXPECT_NEAR(EaseValue(f.inOut, t), 1 - EaseValue(f.inOut, 1 - t), 2e-5f) << "t = " << t;
            // Only the first half is compared with the In curve; the symmetry check above carries
            // the result over to the second half. InOutQuad at 0.25 must be InQuad at 0.5 halved,
            // 0.125.
            if (f.squeezed && t < 0.5f) {
                EXPECT_NEAR(EaseValue(f.inOut, t), EaseValue(f.in, 2 * t) / 2, 2e-5f)
                    << "t = " << t;
            }
        }
    }
}

// The extremes lie off the centre, where OutBack is only 1.0877, so the curves are scanned in
// steps of 0.01 to find them.
TEST(Easing, BackOvershootsAndDipsByAboutTenPercent) {
    float highest = 0, lowest = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        highest = std::max(highest, EaseValue(Ease::OutBack, t));
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
}

}  // namespace
}  // namespace ph
