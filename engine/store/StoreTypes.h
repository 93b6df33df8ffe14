#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace ph {

// A value held by the key-value store: a 32-bit whole number, a 32-bit
// decimal or text. The alternative held is the type it was written as.
using StoreValue = std::variant<std::int32_t, float, std::string>;

}  // namespace ph
