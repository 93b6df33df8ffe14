// UTF-8 decoding for text drawing and layout.
#pragma once

#include <cstddef>
#include <string_view>

namespace ph {

// The code point that starts at byte `i` of `text`, moving `i` past it.
// Malformed or truncated sequences come back as U+FFFD, one byte consumed.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace ph
