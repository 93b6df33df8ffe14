// CoreUtils::Utils: the game's general helpers: random draws from the shared
// generator and the day and month counts of today. The table cipher (the
// AES text operations the tables are read with) joins this class; each group
// of operations has its own source file (CoreUtilsRandom.cpp for the draws).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace CoreUtils {

// Static helpers. The random operations draw from the shared generator
// (ph::Random), except RandomUnduplicated, whose shuffle has its own.
class Utils {
public:
    // --- random draws ---------------------------------------------------------

    // An integer from min(num1, num2) to max(num1, num2), both included.
    static int Random(int num1, int num2);
    // -1 or 1, each with chance 1/2.
    static int RandomOne();
    // true or false, each with chance 1/2.
    static bool RandomBool();
    // `returnCount` distinct integers from `min` to `max` inclusive, in random
    // order (min..max shuffled by Extensions::Shuffle, then the first ones).
    // When the range holds fewer, an error is logged through Dbg and the whole
    // shuffled range is returned.
    static std::vector<int> RandomUnduplicated(int min, int max, int returnCount);
    // `needCount` elements drawn without replacement from `originList`, which
    // loses them; a `seed` above 0 re-seeds the shared generator first. When
    // the list holds fewer, an error goes to the platform log and every
    // element is drawn.
    template <typename T>
    static std::vector<T> GetRandomNum(std::vector<T>& originList, int needCount, int seed);

    // --- today ------------------------------------------------------------------

    // Extensions::DaySince1970 of the current local date and time.
    static int DaySince1970();
    // Extensions::MonthSince1970 of the current local date and time.
    static int MonthSince1970();
};

template <typename T>
std::vector<T> Utils::GetRandomNum(std::vector<T>& originList, int needCount, int seed) {
    if (static_cast<std::ptrdiff_t>(originList.size()) < needCount)
        ph::Log::Error("originList Count is not enough");
    if (seed > 0) ph::Random::Seed(static_cast<std::uint32_t>(seed));
    std::vector<T> picked;
    // Stops when the list runs dry: there is no index to draw from an empty one.
    while (static_cast<int>(picked.size()) < needCount && !originList.empty()) {
        const int index = ph::Random::Range(0, static_cast<int>(originList.size()));
        const auto at = originList.begin() + index;
        picked.push_back(std::move(*at));
        originList.erase(at);
    }
    return picked;
}

}  // namespace CoreUtils
