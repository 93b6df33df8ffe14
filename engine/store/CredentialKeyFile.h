#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

namespace ph {

// The per-install key that protects stored credentials: 32 secure random
// bytes in a file only its owner may read.

// Reads the key in `file`, first creating it with fresh random bytes and mode
// 0600 when there is none. The new key appears complete or not at all, and
// when two processes race, both end up with the same key. A key file that is
// readable or writable by group or others, of the wrong size, not a plain
// file, or owned by another user is refused with a failure and left as it is.
// The caller wipes the returned key once it has made its cipher.
Result<Bytes> LoadOrCreateCredentialKey(const std::filesystem::path& file);

}  // namespace ph
