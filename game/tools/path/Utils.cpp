/*
 * Keeps the name-to-object registry of makers and groups, and turns a group's route into a stored
 * path file. The route flows from the group's units through CombinePathUnitPoints into one point
 * list, which BuildPathInfo measures and converts to progress values and offsets, and
 * WritePathInfo saves. The registry holds plain pointers that it does not own, so makers and
 * groups must remove themselves when they are destroyed. The lookups by group name work only
 * between a group's registration and its removal.
 */
#include "game/tools/path/Utils.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Settings.h"
#include "engine/resources/ResourcePath.h"
#include "game/tools/path/PathGroup.h"
#include "game/tools/path/WaypointMaker.h"
#include "game/util/Dbg.h"

namespace PathMaker {

namespace {

// The registry lives for the run; ph::Engine::Reset empties it with the scene.
class UtilsWatch : public ph::FrameSystem {
public:
    // Nothing happens per frame; the class is a frame system only for the sake of Reset.
    void Step(ph::FramePhase phase) override { (void)phase; }
    void Reset() override {
        paths.clear();
        groups.clear();
        Utils::curPathName.clear();
    }

    std::map<std::string, WaypointMaker*> paths;
    std::map<std::string, PathGroup*> groups;
    std::filesystem::path outputFolder;  // a setting, kept across resets
};

// All access to the maps passes through here, so the watch is installed with the engine before
// anything is stored in it. The static is built on the first call.
UtilsWatch& TheWatch() {
    static UtilsWatch watch;
    ph::Engine::Install(watch);
    return watch;
}

const PathGroup* FindGroup(const std::string& groupName) {
    const auto& groups = Utils::PathGroups();
    // Uses find rather than operator[], which would add a null group under the unknown name.
    const auto it = groups.find(groupName);
    if (it == groups.end()) {
        Dbg::LogError("no path group named " + groupName);
        return nullptr;
    }
    return it->second;
}

std::vector<ph::Vec3> UnitPoints(const WaypointUnit& unit) {
    std::vector<ph::Vec3> points = unit.waypointMaker->GetWaypointPositions();
    // Reverses a copy of the points; the maker's own markers keep their order.
    if (unit.invert) std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace

std::map<std::string, WaypointMaker*>& Utils::Paths() {
    return TheWatch().paths;
}

std::map<std::string, PathGroup*>& Utils::PathGroups() {
    return TheWatch().groups;
}

void Utils::AddPath(WaypointMaker* maker) {
    auto& paths = Paths();
    // Stale entries go first, so a maker that is being destroyed does not block its name and force
    // a needless rename.
    std::erase_if(paths, [](const auto& entry) {
        return entry.second == nullptr || entry.second->IsDestroying();
    });
    ph::Node* node = maker->GetNode();
    std::string name = node->Name();
    constexpr std::string_view Clone = "(Clone)";
    // Removes every occurrence, not just a trailing one: "Path(Clone)(Clone)" becomes "Path".
    for (auto at = name.find(Clone); at != std::string::npos; at = name.find(Clone))
        name.erase(at, Clone.size());
    if (paths.contains(name)) {
        std::string renamed;
        // With "Route" and "Route#1" both taken, the loop ends at "Route#2".
        for (int n = 1;; ++n) {
            renamed = name + "#" + std::to_string(n);
            if (!paths.contains(renamed)) break;
        }
        Dbg::Log("Renamed " + name + " to " + renamed +
                 " because a path with the same name was found.");
        name = renamed;
    }
    // Node and key get the same name here, so the maker can be found under the name its node
    // shows.
    node->SetName(name);
    paths[name] = maker;
}

void Utils::RemovePath(const WaypointMaker* maker) {
    // Matches the pointer instead of the name, so the entry is found even if the node has been
    // renamed since.
    std::erase_if(Paths(), [maker](const auto& entry) { return entry.second == maker; });
}

void Utils::AddPathGroup(PathGroup* group) {
    // A second group of the same name takes over the entry; unlike makers, groups are not renamed.
    PathGroups()[group->GetNode()->Name()] = group;
}

void Utils::RemovePathGroup(const PathGroup* group) {
    // Also by pointer: when a group whose entry was taken over is destroyed, the newer group stays
    // registered.
    std::erase_if(PathGroups(), [group](const auto& entry) { return entry.second == group; });
}

std::vector<ph::Vec3> Utils::CombinePathUnitPoints(const std::string& groupName) {
    std::vector<ph::Vec3> points;
    const PathGroup* group = FindGroup(groupName);
    if (!group) return points;
    for (const WaypointUnit& unit : group->waypointUnits) {
        std::vector<ph::Vec3> unitPoints = UnitPoints(unit);
        // Units are joined as they are. Where two units meet, the shared point appears twice and
        // adds no length; where they leave a gap, the gap counts as a straight stretch of the
        // route.
        points.insert(points.end(), unitPoints.begin(), unitPoints.end());
    }
    return points;
}

float Utils::GetPathLength(const std::vector<ph::Vec3>& points) {
    float length = 0;
    // Starting at 1 makes an empty list or a single point give a length of 0.
    for (std::size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

float Utils::GetPathUnitLength(const std::string& groupName) {
    return GetPathLength(CombinePathUnitPoints(groupName));
}

ph::Result<PathInfo> Utils::BuildPathInfo(const std::string& name,
                                          const std::vector<ph::Vec3>& points,
                                          const ph::Node* targetPoint) {
    for (const ph::Vec3& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return ph::Fail("path " + name + ": a point of the route is not a number");
    const float totalDist = GetPathLength(points);
    // The negated comparison also catches a length that is not a number, and the second test
    // catches finite points so far apart that the sum overflows. Passing both means there are at
    // least two points, which the uses of points[0] and back() below depend on.
    if (!(totalDist > 0) || !std::isfinite(totalDist))
        return ph::Fail("path " + name + ": the route has no length (" +
                        std::to_string(points.size()) +
                        " points, all in one place); a path needs markers apart");

    PathInfo info;
    info.name = name;
    info.totalDist = totalDist;
    info.waypoints.reserve(points.size());
    float along = 0;
    // The distances are added in the same order as in GetPathLength, so the last progress comes
    // out at 1. Points at x = 2, 5 and 14 have a total of 12: their progress is 0, 0.25 and 1,
    // their offsets 0, 3 and 12. The first waypoint keeps its default values.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Waypoint waypoint;
        if (i > 0) {
            along += glm::distance(points[i - 1], points[i]);
            waypoint.progress = along / totalDist;
            waypoint.pos = points[i] - points[0];
        }
        info.waypoints.push_back(waypoint);
    }
    info.endpoint = info.waypoints.back().pos;
    info.targetPoint = targetPoint ? targetPoint->Position() : info.endpoint;
    // Offsets are taken from the first point but the target's position is not, so the two share a
    // frame only if the route starts at the origin. The path is still returned; this is only a
    // warning.
    if (targetPoint && glm::length(points[0]) > 1e-4f)
        Dbg::LogWarning("path " + name +
                        ": the route does not start at the origin; its target marker is stored "
                        "where it stands and a mover reads it from the route's start");
    return info;
}

ph::Result<std::filesystem::path> Utils::WritePathInfo(const PathInfo& info,
                                                       const std::filesystem::path& folder) {
    // The name becomes a file name: one plain name, never a way out of the folder.
    ph::Result<std::vector<std::string>> segments = ph::ResourcePath::Split(info.name);
    if (!segments || segments->size() != 1)
        return ph::Fail("path name '" + info.name + "' cannot name a file: " +
                        (segments ? std::string("it holds a folder") : segments.Error()));

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return ph::Fail("cannot make the folder " + folder.string() + ": " + error.message());
    const std::filesystem::path file = folder / (info.name + ".txt");
    // Placed in the same folder as the final file, so the rename does not have to cross file
    // systems.
    const std::filesystem::path partial = folder / (info.name + ".txt.partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "\xEF\xBB\xBF" << info.ToJson() << '\n';
        // Closed by hand so that buffered bytes are flushed and a failure in doing so shows in the
        // stream's state, which is tested next.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return ph::Fail("cannot write " + partial.string());
        }
    }
    // Written aside and then put in place, so a failed write leaves the
    // earlier path whole.
    std::filesystem::rename(partial, file, error);
    if (error) {
        // A separate code, because removing the partial file would otherwise overwrite the
        // rename's error before it is reported.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return ph::Fail("cannot replace " + file.string() + ": " + error.message());
    }
    return file;
}

ph::Result<std::filesystem::path> Utils::SpawnWayPoints(const std::string& groupName,
                                                        const std::vector<ph::Vec3>& points,
                                                        const ph::Node* targetPoint) {
    ph::Result<PathInfo> info = BuildPathInfo(groupName, points, targetPoint);
    if (!info) return ph::Fail(info.Error());
    return WritePathInfo(*info, OutputFolder());
}

ph::Result<std::filesystem::path> Utils::SpawnPathUnit(const std::string& groupName,
                                                       const ph::Node* targetPoint) {
    // An unregistered group gives an empty list here, which BuildPathInfo then refuses as a route
    // of no length.
    return SpawnWayPoints(groupName, CombinePathUnitPoints(groupName), targetPoint);
}

std::vector<ph::Vec3> Utils::GetCombineEndPoints(const std::string& groupName) {
    std::vector<ph::Vec3> joints;
    const PathGroup* group = FindGroup(groupName);
    if (!group) return joints;
    const auto& units = group->waypointUnits;
    // Written as i + 1 < size because size() - 1 would wrap around for a group without units.
    for (std::size_t i = 0; i + 1 < units.size(); ++i) {
        const std::vector<ph::Vec3> first = units[i].waypointMaker->GetWaypointPositions();
        const std::vector<ph::Vec3> second = units[i + 1].waypointMaker->GetWaypointPositions();
        // A pair with an empty unit adds no joints, so the result can be shorter than two points
        // per pair.
        if (first.empty() || second.empty()) continue;
        // An inverted unit is walked from back to front, so it ends at its first point and begins
        // at its last.
        joints.push_back(units[i].invert ? first.front() : first.back());
        joints.push_back(units[i + 1].invert ? second.back() : second.front());
    }
    return joints;
}

std::filesystem::path Utils::OutputFolder() {
    if (!TheWatch().outputFolder.empty()) return TheWatch().outputFolder;
    // Worked out on each call, so the default follows the current settings. Setting an empty
    // folder brings this default back.
    return std::filesystem::path(ph::Settings::Current().dataDir) / "Outputs" / "Resources" /
           "Jsons";
}

void Utils::SetOutputFolder(std::filesystem::path folder) {
    TheWatch().outputFolder = std::move(folder);
}

}  // namespace PathMaker
