// UrlOpener: hands a web or store address to the desktop's opener program
// (xdg-open), started directly with the address as its one argument, never
// through a shell, so nothing in an address is ever run as a command. Only
// http, https and market addresses are accepted.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ph {

class UrlOpener {
public:
    // Refuses an address that is not http://, https:// or market://, or
    // that holds spaces or control characters.
    static Result<void> Check(std::string_view address);
    // Checks `address` and starts the opener with it; does not wait for it.
    static Result<void> Open(std::string_view address);
    // The program started (looked up in PATH); "xdg-open" by default.
    static const std::string& Program();
    static void SetProgram(std::string program);
    // Collects openers that have finished, so none linger as zombies.
    static void Reap();
};

}  // namespace ph
