/*
 * Loads stored paths by name and keeps each parsed one, so later requests share the same read-only
 * record. The cache lives in a frame system, which lets an engine reset empty it along with
 * PathLoader::Reset.
 */
#include "game/core/path/PathLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/resources/TextAsset.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"

namespace {

// Holds the loaded paths and forgets them on ph::Engine::Reset, so tests
// that reset the engine start without paths.
class PathLoaderWatch : public ph::FrameSystem {
public:
    void Step(ph::FramePhase phase) override { (void)phase; }
    void Reset() override { paths.clear(); }

    PathLoader::Dictionary paths;
};

PathLoaderWatch& TheWatch() {
    // Built on first use, so there is no dependence on static initialisation order.
    static PathLoaderWatch watch;
    ph::Engine::Install(watch);
    return watch;
}

}  // namespace

std::shared_ptr<const PathInfo> PathLoader::Load(const std::string& pathName) {
    PathLoader::Dictionary& paths = TheWatch().paths;
    if (auto it = paths.find(pathName); it != paths.end()) return it->second;

    const std::string resource = ResourceName(pathName);
    const std::shared_ptr<ph::TextAsset> asset =
        ResourceManager::LoadResource<ph::TextAsset>(resource, false, false);
    if (!asset) {
        // ResourceManager has named the resource; this line names the path.
        Dbg::LogError(pathName);
        // Failures are not cached; the next request for this name tries the resource again.
        return nullptr;
    }
    ph::Result<PathInfo> parsed = PathInfo::Parse(asset->Text(), resource);
    if (!parsed) {
        Dbg::LogError(parsed.Error());
        return nullptr;
    }
    auto info = std::make_shared<const PathInfo>(std::move(parsed).Value());
    // The map shares ownership with callers, so a path still in use survives a reset.
    paths.emplace(pathName, info);
    return info;
}

const PathLoader::Dictionary& PathLoader::PathInfoDic() {
    // This is the live cache, not a snapshot: later loads and resets show through it.
    return TheWatch().paths;
}

std::string PathLoader::ResourceName(const std::string& pathName) {
    return "Jsons\\" + pathName;
}

void PathLoader::Reset() {
    TheWatch().paths.clear();
}
