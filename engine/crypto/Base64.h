#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

namespace ph {

// Encodes `bytes` in standard Base64 (A-Z a-z 0-9 + /), "=" padded to a
// multiple of four characters, with no line breaks.
std::string Base64Encode(ByteView bytes);

// Decodes standard, padded Base64. Anything the encoder would not have
// written (a character outside the alphabet, whitespace, missing or misplaced
// "=", a length that is not a multiple of four, stray bits in the last
// symbol) is a failure naming the position; nothing is skipped.
Result<Bytes> Base64Decode(std::string_view text);

}  // namespace ph
