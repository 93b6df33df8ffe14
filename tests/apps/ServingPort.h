// The port in the server's start-up line ("pairheap-server: serving on
// https://host:port, data in ..."), for the tools that start a server and
// watch its output; 0 while the line is not (wholly) there.
#pragma once

#include <charconv>
#include <string_view>

namespace ph::test {

inline int ServingPort(std::string_view output) {
    const auto at = output.find("serving on https://");
    if (at == std::string_view::npos) return 0;
    const auto end = output.find(',', at);
    if (end == std::string_view::npos) return 0;
    const std::string_view address = output.substr(at, end - at);
    const std::string_view digits = address.substr(address.rfind(':') + 1);
    int port = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return error == std::errc() && last == digits.data() + digits.size() ? port : 0;
}

}  // namespace ph::test
