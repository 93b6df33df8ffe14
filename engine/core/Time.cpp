/*
 * Holds one clock record for the whole program. BeginFrame takes the real seconds of a frame and
 * derives the scaled step, both running totals and the frame count, which the accessors then hand
 * out unchanged until the next BeginFrame. Setters clamp what they store, so BeginFrame can use
 * the time scale without checking it again.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace ph {

namespace {
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // The totals are doubles so that small frame steps still add up after a long run; they are
    // narrowed to float only when read.
    double timeSinceStart = 0;
    double unscaledTimeSinceStart = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
};
Clock clock;
}  // namespace

float Time::DeltaTime() {
    return clock.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return clock.unscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return static_cast<float>(clock.timeSinceStart);
}
float Time::UnscaledTimeSinceStart() {
    return static_cast<float>(clock.unscaledTimeSinceStart);
}
float Time::TimeScale() {
    return clock.timeScale;
}
void Time::SetTimeScale(float scale) {
    clock.timeScale = std::max(0.0f, scale);
}
std::int64_t Time::FrameCount() {
    return clock.frameCount;
}
int Time::TargetFrameRate() {
    return clock.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    clock.targetFrameRate = fps <= 0 ? -1 : fps;
}
float Time::FixedDeltaTime() {
    return clock.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    clock.fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::MaximumDeltaTime() {
    return clock.maximumDeltaTime;
}

void Time::Reset() {
    clock = Clock{};
}

// The cap comes before the scale: a 0.5 s frame at scale 0.5 gives min(0.5, 1/3) * 0.5 = 1/6 s of
// scaled time, while the unscaled total moves the full 0.5 s. A negative delta counts as 0 but
// still counts as a frame.
void Time::BeginFrame(double unscaledDelta) {
    const double real = std::max(0.0, unscaledDelta);
    clock.unscaledDeltaTime = static_cast<float>(real);
    clock.deltaTime = std::min(clock.unscaledDeltaTime, clock.maximumDeltaTime) * clock.timeScale;
    clock.unscaledTimeSinceStart += real;
    clock.timeSinceStart += clock.deltaTime;
    ++clock.frameCount;
}

}  // namespace ph
