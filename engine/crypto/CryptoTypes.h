#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Owned bytes: keys, nonces, cipher text, decoded Base64.
using Bytes = std::vector<std::uint8_t>;
// Borrowed bytes; the caller keeps them alive for the duration of the call.
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::size_t GcmKeySize = 32;
inline constexpr std::size_t GcmNonceSize = 12;
inline constexpr std::size_t GcmTagSize = 16;
inline constexpr std::size_t EcbKeySize = 16;
inline constexpr std::size_t EcbBlockSize = 16;

// Views text as the bytes it is made of; the view borrows `text`.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Copies bytes into text, for bodies that are JSON or tokens once deciphered.
inline std::string AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace ph
