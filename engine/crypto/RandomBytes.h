#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

namespace ph {

// Fills `out` from the secure random source (keys, nonces). When the source
// cannot deliver, `out` is wiped and a failure returned; it never falls back
// to a weaker generator.
Result<void> RandomFill(std::span<std::uint8_t> out);

// Returns `count` fresh secure random bytes, or why the source could not supply them.
Result<Bytes> RandomBytes(std::size_t count);

}  // namespace ph
