/*
 * Checks an address, then starts a separate program with it and remembers the child's process id.
 * Open first collects children that have ended, so the list does not grow with every address
 * opened. The program name and the list are shared by the whole process, with no lock around them.
 */
#include "engine/app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

extern char** environ;

namespace ph {

namespace {
std::string& ProgramName() {
    static std::string program = "xdg-open";
    return program;
}
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

Result<void> UrlOpener::Check(std::string_view address) {
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://") &&
        !StartsWithNoCase(address, "market://"))
        return Fail("address '" + std::string(address.substr(0, 80)) +
                    "' is not http, https or market");
    for (char c : address) {
        // As a signed char, a byte of 0x80 or more would be negative and fail the test below;
        // unsigned, UTF-8 text passes.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return Fail("address '" + std::string(address.substr(0, 80)) +
                        "' holds a space or control character");
    }
    const std::size_t scheme = address.find("://");
    if (address.size() <= scheme + 3)
        return Fail("address '" + std::string(address) + "' names no place");
    return {};
}

Result<void> UrlOpener::Open(std::string_view address) {
    if (auto r = Check(address); !r) return r;
    Reap();
    std::string program = ProgramName();
    // The view need not end in a null and argv wants writable char pointers, hence the owned
    // copies.
    std::string argument(address);
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return Fail("cannot start '" + program + "' to open an address: " + std::strerror(error));
    Children().push_back(pid);
    return {};
}

const std::string& UrlOpener::Program() {
    return ProgramName();
}
void UrlOpener::SetProgram(std::string program) {
    ProgramName() = std::move(program);
}

void UrlOpener::Reap() {
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // With WNOHANG, 0 means still running and keeps the entry. A negative result means there
        // is no such child to wait for, so the entry is dropped too.
        return r == pid || r < 0;
    });
}

}  // namespace ph
