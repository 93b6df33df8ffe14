/*
 * Gathers facts about the machine from the C library, the standard library and small text files of
 * the Linux /proc, /sys and /etc trees. Each source stands alone: a file that cannot be opened
 * yields an empty string or 0 rather than an error. The graphics and screen fields keep their
 * defaults here.
 */
#include "engine/app/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace ph {

namespace {
std::string FirstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The value of `key` in a "key: value" or key="value" file, or "".
std::string ValueOf(const char* path, const std::string& key, char separator) {
    std::ifstream in(path);
    std::string line;
    // The first line that starts with the key and holds the separator wins, so /proc/cpuinfo
    // yields its first processor. Searching from key.size() steps over padding: "model name\t: X"
    // gives " X", trimmed to "X".
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t at = line.find(separator, key.size());
        if (at == std::string::npos) continue;
        std::string value = line.substr(at + 1);
        const std::size_t first = value.find_first_not_of(" \t\"");
        const std::size_t last = value.find_last_not_of(" \t\"");
        // A value of nothing but blanks and quotes has no first character to keep and comes back
        // empty.
        return first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return "";
}
}  // namespace

DeviceInfo DeviceInfo::QuerySystem() {
    DeviceInfo d;
    utsname u{};
    if (uname(&u) == 0) {
        d.osName = std::string(u.sysname) + " " + u.release;
        d.deviceName = u.nodename;
    }
    if (const std::string pretty = ValueOf("/etc/os-release", "PRETTY_NAME", '='); !pretty.empty())
        d.osName += " (" + pretty + ")";
    d.deviceModel = FirstLineOf("/sys/devices/virtual/dmi/id/product_name");
    d.deviceType = "Desktop";
    d.processorType = ValueOf("/proc/cpuinfo", "model name", ':');
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for what it cannot tell, which leaves the memory at 0. For example,
    // 4194304 pages of 4096 bytes give 17179.
    if (pages > 0 && pageSize > 0)
        d.systemMemoryMB = static_cast<std::int64_t>(pages) * pageSize / 1000000;
    return d;
}

std::int64_t DeviceInfo::ProcessMemoryMB() {
    std::ifstream in("/proc/self/statm");
    long total = 0, resident = 0;
    if (!(in >> total >> resident)) return 0;
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE) / 1000000;
}

}  // namespace ph
