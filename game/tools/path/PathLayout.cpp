/*
 * Turns a marker layout on disk into a stored path by letting the layout live briefly in the
 * running scene. Build parses and places the prefab, runs a frame so that its group collects and
 * registers itself, and then reads the route back through Utils by the group's name. The layout is
 * destroyed again on success and on failure once it has been placed. Write adds only the step of
 * saving the result.
 */
#include "game/tools/path/PathLayout.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "game/core/path/PathComponents.h"
#include "game/tools/path/BezierWaypointMaker.h"
#include "game/tools/path/PathGroup.h"
#include "game/tools/path/StraightWaypointMaker.h"
#include "game/tools/path/Test.h"
#include "game/tools/path/Utils.h"

namespace PathMaker {

void PathLayout::RegisterComponents() {
    RegisterPathComponents();
    ph::ComponentRegistry::Register<StraightWaypointMaker>(StraightWaypointMaker::ClassName);
    ph::ComponentRegistry::Register<BezierWaypointMaker>(BezierWaypointMaker::ClassName);
    ph::ComponentRegistry::Register<PathGroup>(PathGroup::ClassName);
    ph::ComponentRegistry::Register<Test>(Test::ClassName);
}

ph::Result<PathInfo> PathLayout::Build(const std::filesystem::path& layoutFile,
                                       GuideCanvas* guides) {
    const std::string source = layoutFile.string();
    // The component classes have to be known before the prefab that names them is instantiated.
    RegisterComponents();
    std::ifstream in(layoutFile, std::ios::binary);
    if (!in) return ph::Fail(source + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();

    ph::Result<ph::Prefab> prefab = ph::Prefab::Parse(text.str(), source);
    if (!prefab) return ph::Fail(prefab.Error());
    ph::Result<ph::Node*> placed = prefab->Instantiate(nullptr);
    if (!placed) return ph::Fail(placed.Error());
    ph::Node* root = *placed;
    ph::Scene& scene = ph::Engine::GetScene();
    PathGroup* group = root->GetComponent<PathGroup>();
    if (!group) {
        // The name is copied because the message is put together after the root has been
        // destroyed.
        const std::string rootName = root->Name();
        scene.DestroyImmediate(root);
        return ph::Fail(source + ": the root node '" + rootName + "' carries no " +
                        PathGroup::ClassName);
    }

    // The group gathers its makers at start, which a frame brings about.
    ph::Engine::Frame();
    const std::string name = root->Name();
    // Drawn after the frame: before it, the group has no units and is not yet registered under its
    // name.
    if (guides) group->DrawGuides(*guides);
    ph::Result<PathInfo> info =
        Utils::BuildPathInfo(name, Utils::CombinePathUnitPoints(name), group->targetPoint);
    // Destroyed only now, because building the path still needs the group's registry entry, its
    // makers and its target marker. The finished PathInfo is checked afterwards, so a refused
    // route leaves no layout behind either.
    scene.DestroyImmediate(root);
    if (!info) return ph::Fail(source + ": " + info.Error());
    return info;
}

ph::Result<std::filesystem::path> PathLayout::Write(const std::filesystem::path& layoutFile,
                                                    const std::filesystem::path& outFolder,
                                                    GuideCanvas* guides) {
    ph::Result<PathInfo> info = Build(layoutFile, guides);
    if (!info) return ph::Fail(info.Error());
    ph::Result<std::filesystem::path> written = Utils::WritePathInfo(*info, outFolder);
    if (!written) return ph::Fail(layoutFile.string() + ": " + written.Error());
    return written;
}

}  // namespace PathMaker
