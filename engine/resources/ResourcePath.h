// ResourcePath: the rule for relative paths that come from content or game
// data (resource paths, atlas page names). Both "\" and "/" separate folders,
// because the game's paths are written with backslashes ("Jsons\LevelInfo").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ph {

class ResourcePath {
public:
    // The folder names and the final name of a relative path. Refused, because
    // such input could pick a file outside the folder it is meant for: an
    // empty path or segment ("a//b", "a/"), "." or "..", a leading separator,
    // a drive or scheme (any ":"), and control characters.
    static Result<std::vector<std::string>> Split(std::string_view path);
    // The segments joined with "/", for messages and as a portable form.
    static std::string Join(const std::vector<std::string>& segments);
};

}  // namespace ph
