#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ph {

namespace {

// The seed of a run that is to repeat itself, and the stream the seeds of
// its fresh generators come from while it is set.
std::optional<std::uint32_t> fixedSeed;
std::mt19937 freshSeeds;

// The fresh-seed stream must not replay the shared generator's numbers.
constexpr std::uint32_t FreshSeedsSalt = 0x5BD1E995u;

}  // namespace

RandomGenerator RandomGenerator::FromClock() {
    if (fixedSeed) return RandomGenerator(static_cast<std::uint32_t>(freshSeeds()));
    std::random_device device;
    const auto ticks = static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return RandomGenerator(ticks ^ device());
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine_);
}

float RandomGenerator::Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution excludes its top; nudge it so max is reachable.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    const float v = d(engine_);
    return v > max ? max : v;
}

Vec3 RandomGenerator::OnUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared = RandomGenerator::FromClock();
    return shared;
}
void Random::Seed(std::uint32_t seed) {
    fixedSeed = seed;
    Restart(seed);
}
void Random::Restart(std::uint32_t seed) {
    Shared().Seed(seed);
    freshSeeds.seed(seed ^ FreshSeedsSalt);
}
std::optional<std::uint32_t> Random::FixedSeed() {
    return fixedSeed;
}
void Random::ReseedFromClock() {
    fixedSeed.reset();
    Shared() = RandomGenerator::FromClock();
}
int Random::Range(int min, int maxExclusive) {
    return Shared().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Shared().Range(min, max);
}
float Random::Value() {
    return Shared().Value();
}
Vec3 Random::OnUnitSphere() {
    return Shared().OnUnitSphere();
}

}  // namespace ph
