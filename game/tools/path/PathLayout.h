// PathLayout: the path tool's work on one marker layout. A marker layout is a
// prefab file whose root carries a PathGroup, with makers (and their markers)
// below it and, optionally, a "targetPoint" child; see content/paths/README.md.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "game/core/path/PathInfo.h"
#include "game/tools/path/GuideCanvas.h"

namespace PathMaker {

class PathLayout {
public:
    // Registers the path makers, the group and Test with ph::ComponentRegistry
    // (and the movers Test adds). Calling again is harmless.
    static void RegisterComponents();

    // Reads the layout file, places it in the running scene, runs one frame
    // (so the group collects its makers at start), builds the group's stored
    // path and takes the layout out of the scene again. With `guides`, the
    // group's guides are drawn there. Failures name the layout file; a route
    // of no length is one.
    static ph::Result<PathInfo> Build(const std::filesystem::path& layoutFile,
                                      GuideCanvas* guides = nullptr);

    // Build, then Utils::WritePathInfo into `outFolder`. Returns the file written.
    static ph::Result<std::filesystem::path> Write(const std::filesystem::path& layoutFile,
                                                   const std::filesystem::path& outFolder,
                                                   GuideCanvas* guides = nullptr);
};

}  // namespace PathMaker
