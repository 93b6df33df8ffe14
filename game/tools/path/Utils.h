// Utils: the registry of routes being authored and the writing of stored
// paths. Makers outside a group are in Paths, groups in PathGroups, both by
// node name and only while they exist (ph::Engine::Reset empties them).
// SpawnPathUnit turns a group's route into a PathInfo and writes it as
// "<name>.txt" into the output folder, where the game's resources take it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Result.h"
#include "engine/input/InputTypes.h"
#include "game/core/path/PathInfo.h"

namespace PathMaker {

class PathGroup;
class WaypointMaker;

class Utils {
public:
    // Makers not inside a group, by name.
    static std::map<std::string, WaypointMaker*>& Paths();
    // Groups, by name.
    static std::map<std::string, PathGroup*>& PathGroups();
    // The route the authoring environment is working on; empty at start.
    static inline std::string curPathName;
    // Keys of the authoring environment: place a marker, view the placement.
    static constexpr ph::Key placementKey = ph::Key::P;
    static constexpr ph::Key viewPlacementKey = ph::Key::C;

    // Registers a maker under its node's name without "(Clone)". Entries of
    // makers that are gone are dropped first. A name in use gets "#" and the
    // first free number from 1 appended; the node takes the new name and the
    // log says "Renamed <old> to <new> because a path with the same name was
    // found."
    static void AddPath(WaypointMaker* maker);
    // Drops every entry of `maker` (its destruction).
    static void RemovePath(const WaypointMaker* maker);
    static void AddPathGroup(PathGroup* group);
    static void RemovePathGroup(const PathGroup* group);

    // The points of every unit of the group in order, an inverted unit's
    // reversed; empty for a group without units or one not registered (logged).
    static std::vector<ph::Vec3> CombinePathUnitPoints(const std::string& groupName);
    // The sum of the distances between consecutive points.
    static float GetPathLength(const std::vector<ph::Vec3>& points);
    static float GetPathUnitLength(const std::string& groupName);

    // The stored path of `points` named `name`: one waypoint per point
    // (duplicates included) with its share of the length and its offset from
    // the first point; `targetPoint` is the target marker's world position,
    // or the endpoint when there is none. A route of no length (or with a
    // point that is not a number) is refused: its progress values would not
    // be numbers.
    static ph::Result<PathInfo> BuildPathInfo(const std::string& name,
                                              const std::vector<ph::Vec3>& points,
                                              const ph::Node* targetPoint);
    // Writes `info` as "<name>.txt" into `folder` (made if missing): UTF-8
    // with a byte-order mark, replacing any earlier file. The name must be a
    // plain file name (no folders, no ".."). Returns the file written.
    static ph::Result<std::filesystem::path> WritePathInfo(const PathInfo& info,
                                                           const std::filesystem::path& folder);
    // BuildPathInfo and WritePathInfo into OutputFolder().
    static ph::Result<std::filesystem::path> SpawnWayPoints(const std::string& groupName,
                                                            const std::vector<ph::Vec3>& points,
                                                            const ph::Node* targetPoint);
    // The group's route written as a stored path.
    static ph::Result<std::filesystem::path> SpawnPathUnit(const std::string& groupName,
                                                           const ph::Node* targetPoint);
    // The joints between consecutive units, for guide drawing: per pair the
    // end of the first (its first point when inverted) and the start of the
    // second (its last point when inverted); 2 * (units - 1) points. A group
    // not registered is logged and gives none.
    static std::vector<ph::Vec3> GetCombineEndPoints(const std::string& groupName);

    // Where stored paths are written: the folder set here, else the data
    // folder of ph::Settings followed by "Outputs/Resources/Jsons". The
    // content build points it at the data folder's "resources/Jsons".
    static std::filesystem::path OutputFolder();
    static void SetOutputFolder(std::filesystem::path folder);
};

}  // namespace PathMaker
