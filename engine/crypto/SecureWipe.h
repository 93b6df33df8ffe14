#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ph {

// Overwrites `bytes` with zeros in a way the compiler may not drop, for keys
// and deciphered secrets that are about to be freed.
void SecureWipe(std::span<std::uint8_t> bytes);

// Overwrites the characters of `text` with zeros (its size is kept).
void SecureWipe(std::string& text);

}  // namespace ph
