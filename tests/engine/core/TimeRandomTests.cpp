// The frame clock and the shared random generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/core.h"

namespace ph {
namespace {

// A fixed step of 0.1 s per frame makes the clock independent of real time, and resetting on both
// sides keeps scale and counters from crossing between tests.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(0.1);
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TimeTest, TimeScaleStopsScaledTimeOnly) {
    Engine::Frame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    Time::SetTimeScale(0);
    Engine::Frame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(2);
    Engine::Frame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    // Both sums reach 0.3 by different ways: 0.1 + 0 + 0.2 scaled, and 0.1 three times unscaled.
    EXPECT_NEAR(Time::TimeSinceStart(), 0.3f, 1e-6);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.3f, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, LongStallIsClampedForScaledTime) {
    Engine::SetFixedFrameStep(5.0);
    Engine::Frame();
    // A 5 s step is cut to the maximum for game time only, and the unscaled delta still reports
    // the full stall.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
}

TEST(RandomTest, SeededGeneratorsRepeat) {
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, RangesStayInBounds) {
    RandomGenerator g(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
        const float f = g.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
        EXPECT_NEAR(glm::length(g.OnUnitSphere()), 1.0f, 1e-5f);
    }
    // The integer range leaves out its upper bound, so only -2 to 2 can appear, and 2000 draws
    // make missing one of the five practically impossible.
    EXPECT_EQ(seen.size(), 5u);
    // Equal bounds give back the bound itself.
    EXPECT_EQ(g.Range(4, 4), 4);
    EXPECT_EQ(g.Range(5.0f, 5.0f), 5.0f);
}

}  // namespace
}  // namespace ph
