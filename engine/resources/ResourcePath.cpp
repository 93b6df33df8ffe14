/*
 * Splits a relative path in one pass over its characters, refusing it at the first bad one, and
 * joins segments back.
 */
#include "engine/resources/ResourcePath.h"

namespace ph {

Result<std::vector<std::string>> ResourcePath::Split(std::string_view path) {
    const auto refuse = [&](const char* why) {
        return Fail("path '" + std::string(path) + "' refused: " + why);
    };
    if (path.empty()) return refuse("it is empty");
    if (path.front() == '/' || path.front() == '\\')
        return refuse("it starts at the top of the file system");

    std::vector<std::string> segments;
    std::string current;
    // Ends the segment gathered so far. In "a//b" the second slash finds it empty, so the path is
    // refused.
    const auto close = [&]() -> bool {
        if (current.empty() || current == "." || current == "..") return false;
        segments.push_back(std::move(current));
        current.clear();
        return true;
    };
    for (const char c : path) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return refuse("it holds a control character");
        if (c == ':') return refuse("it names a drive or a scheme");
        if (c == '/' || c == '\\') {
            if (!close()) return refuse("it has an empty, \".\" or \"..\" folder name");
            continue;
        }
        current.push_back(c);
    }
    // No separator follows the last name, so it is closed here; this also catches "a/".
    if (!close()) return refuse("its last name is empty, \".\" or \"..\"");
    return segments;
}

std::string ResourcePath::Join(const std::vector<std::string>& segments) {
    std::string joined;
    for (const std::string& s : segments) {
        if (!joined.empty()) joined.push_back('/');
        joined += s;
    }
    return joined;
}

}  // namespace ph
