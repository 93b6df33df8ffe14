// Random: the shared pseudo-random generator of the game, and RandomGenerator
// for callers that need their own seeded stream (a shuffle with a seed).
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/Math.h"

namespace ph {

// An independent generator; the same seed gives the same sequence.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed) : engine_(seed) {}
    // Seeds from the clock and the OS entropy source; in a run with a fixed
    // seed (Random::Seed) from a stream that follows that seed instead, so
    // the run repeats.
    static RandomGenerator FromClock();

    // An integer from min up to but excluding max; min when max <= min.
    int Range(int min, int maxExclusive);
    // A float from min to max, both included.
    float Range(float min, float max);
    // A float from 0 to 1, both included.
    float Value() { return Range(0.0f, 1.0f); }
    // A uniformly distributed point on the unit sphere.
    Vec3 OnUnitSphere();
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

// The shared generator. Seeded from the clock at start and at Engine::Reset.
class Random {
public:
    // Fixes the run to `seed` (a run that is to repeat itself, such as a
    // seeded autoplay): seeds the shared generator and the stream that
    // RandomGenerator::FromClock draws its seeds from, and remembers `seed`.
    static void Seed(std::uint32_t seed);
    // Starts both streams again from `seed` and keeps the fixed seed: a
    // fixed run restarting at a known point (a level's start), so what
    // follows does not depend on how much was drawn before.
    static void Restart(std::uint32_t seed);
    // The seed last given to Seed; empty while the run takes its numbers
    // from the clock (at start and after ReseedFromClock).
    static std::optional<std::uint32_t> FixedSeed();
    // Seeds the shared generator from the clock again and forgets the fixed
    // seed (Engine::Reset does this).
    static void ReseedFromClock();
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vec3 OnUnitSphere();
    // The generator itself, for code that draws many numbers.
    static RandomGenerator& Shared();
};

}  // namespace ph
