// Tokens: the sign-in secret of an account. The secret is 256 random bits
// written as 64 hexadecimal digits; the server keeps only its SHA-256.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ph::server {

// A fresh secret from the secure random source.
Result<std::string> NewSecret();
// SHA-256 of the secret's text, as 64 lowercase hexadecimal digits.
std::string HashSecret(std::string_view secret);

}  // namespace ph::server
