// PathLoader: the stored paths of the run, read from the text resources
// "Jsons\<name>" through ResourceManager the first time each is asked for and
// kept for the run (ph::Engine::Reset forgets them, for tests).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/core/path/PathInfo.h"

class PathLoader {
public:
    using Dictionary = std::map<std::string, std::shared_ptr<const PathInfo>, std::less<>>;

    // The path named `pathName`, read once per run; the record is shared and
    // never changes. Null when there is no such resource (an error line with
    // the path name is logged) or when it does not read as a path (an error
    // line naming the resource and the fault). A failed load is not kept, so
    // a later call looks again.
    static std::shared_ptr<const PathInfo> Load(const std::string& pathName);

    // The paths loaded so far, by name.
    static const Dictionary& PathInfoDic();

    // The resource name of a path: "Jsons\" + pathName.
    static std::string ResourceName(const std::string& pathName);

    // Forgets every loaded path (tests and tools; ph::Engine::Reset does it too).
    static void Reset();
};
