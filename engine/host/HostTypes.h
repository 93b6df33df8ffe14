// HostTypes: the plain values that cross into the host: the arguments of a
// host call and the kinds of result it may give.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace ph {

// A pair of 64-bit integers (the host's long[2], a vibration pattern).
using HostLongPair = std::array<std::int64_t, 2>;

// One argument of a host call: a text, a 32-bit integer, a 64-bit integer or
// a pair of 64-bit integers. The alternatives map one to one onto the host
// language's String, int, long and long[].
using HostValue = std::variant<std::string, std::int32_t, std::int64_t, HostLongPair>;

// What a host method gives back.
enum class HostResultKind { None, Bool, Text };

}  // namespace ph
