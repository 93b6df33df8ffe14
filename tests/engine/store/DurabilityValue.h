#pragma once

#include <cstdint>
#include <string>

namespace ph::test {

// The key the durability writer stores its text under at step `i`.
inline std::string DurabilityKey(std::int32_t i) {
    // Built up in steps: GCC 12 at -O3 warns falsely on "s" + string.
    std::string key = "s";
    key += std::to_string(i);
    return key;
}

// The text the durability writer stores at step `i`; the test checks for
// exactly this text after each kill.
inline std::string DurabilityValue(std::int32_t i) {
    return "written at step " + std::to_string(i) + " of the durability run";
}

}  // namespace ph::test
