// The project's one exception type: errors the game design itself raises (a
// missing table, a malformed prefab asked for by name). It carries the message.
#pragma once

#include <stdexcept>
#include <string>

namespace ph {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ph
