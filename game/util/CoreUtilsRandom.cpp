// The random draws and day counts of CoreUtils::Utils.
#include <limits>

#include "game/util/Dbg.h"
#include "game/util/Extensions.h"
#include "game/util/Utils.h"

namespace CoreUtils {

int Utils::Random(int num1, int num2) {
    const int low = std::min(num1, num2);
    const int high = std::max(num1, num2);
    // The generator's top is exclusive; high + 1 would overflow at the int
    // maximum, so that range is drawn one lower and shifted up.
    if (high == std::numeric_limits<int>::max()) {
        if (low == std::numeric_limits<int>::min()) return ph::Random::Range(low, high);
        return ph::Random::Range(low - 1, high) + 1;
    }
    return ph::Random::Range(low, high + 1);
}

int Utils::RandomOne() {
    return ph::Random::Range(0, 2) == 0 ? -1 : 1;
}

bool Utils::RandomBool() {
    return ph::Random::Range(0, 2) == 1;
}

std::vector<int> Utils::RandomUnduplicated(int min, int max, int returnCount) {
    const std::int64_t available = static_cast<std::int64_t>(max) - min + 1;
    if (available < returnCount)
        Dbg::LogError("UnduplicatedRandom error! num Count doesn't enought");
    std::vector<int> numbers;
    for (std::int64_t n = min; n <= max; ++n) numbers.push_back(static_cast<int>(n));
    Extensions::Shuffle(numbers);
    if (returnCount < 0) returnCount = 0;
    if (numbers.size() > static_cast<std::size_t>(returnCount))
        numbers.resize(static_cast<std::size_t>(returnCount));
    return numbers;
}

int Utils::DaySince1970() {
    return Extensions::DaySince1970(DateTime::Now());
}

int Utils::MonthSince1970() {
    return Extensions::MonthSince1970(DateTime::Now());
}

}  // namespace CoreUtils
