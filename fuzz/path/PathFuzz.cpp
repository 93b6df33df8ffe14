// Stored paths: any text is read as a path; a path that reads must write its
// stored form, and that form must read back as the same path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/path/PathInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto path = PathInfo::Parse(text, "fuzz path");
    if (!path) return 0;
    const std::string stored = path->ToJson();
    auto again = PathInfo::Parse(stored, "fuzz path, written back");
    if (!again || !(*again == *path)) __builtin_trap();
    return 0;
}
