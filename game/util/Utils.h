// CoreUtils::Utils: the game's general helpers: the text cipher the design
// tables are read with, random draws from the shared generator and the day
// and month counts of today. Each group of operations has its own source file
// (CoreUtilsCipher.cpp, CoreUtilsRandom.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace CoreUtils {

// Static helpers. The random operations draw from the shared generator
// (ph::Random), except RandomUnduplicated, whose shuffle has its own.
class Utils {
public:
    // --- table cipher -----------------------------------------------------------
    // AES-128-ECB/PKCS#7 over UTF-8 bytes, Base64 text, keyed with the
    // settings' table key. Used twice per table: to derive the table's
    // resource name from its type name, and to decipher the resource.

    // The Base64 cipher text of `str`; null when `str` is null or empty.
    static std::optional<std::string> AESEncrypt(const std::optional<std::string>& str);
    // The plain text of the Base64 cipher text `str`; null when `str` is null
    // or empty. Text that is not Base64, not whole blocks, or whose padding
    // does not check out raises ph::Error saying which.
    static std::optional<std::string> AESDecrypt(const std::optional<std::string>& str);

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
