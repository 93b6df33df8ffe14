#pragma once

#include <cassert>
#include <string_view>

#include "engine/crypto/CryptoTypes.h"

namespace ph::test {

// Published test vectors are written in hex; the game itself never needs it.
inline Bytes FromHex(std::string_view hex) {
    assert(hex.size() % 2 == 0 && "odd-length hex in a test vector");
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        assert(c >= 'A' && c <= 'F' && "not a hex digit in a test vector");
        return c - 'A' + 10;
    };
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

}  // namespace ph::test
