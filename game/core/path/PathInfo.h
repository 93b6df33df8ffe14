// PathInfo: a stored path, the route a mover follows (the bag's hover, and
// any other prepared route). The path tool writes it from marker layouts;
// PathLoader reads it from the text resource "Jsons\<name>".
//
// Stored form, one JSON object, not enciphered, members in this order:
//   { "name": "BagMove01", "totalDist": 21.5,
//     "waypoints": [ { "progress": 0, "pos": { "x": 0, "y": 0, "z": 0 } }, ... ],
//     "endpoint":    { "x": 0, "y": 0, "z": 0 },
//     "targetPoint": { "x": 0, "y": 0, "z": 3 } }
// Every number is a JSON number. A leading UTF-8 byte-order mark is allowed
// (the tool writes one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

// One point of a stored path.
struct Waypoint {
    // Distance along the path from the first waypoint to this one, divided by
    // the path's length: 0 for the first, 1 for the last.
    float progress = 0;
    // The waypoint's position minus the first waypoint's: (0, 0, 0) for the first.
    ph::Vec3 pos{0, 0, 0};

    bool operator==(const Waypoint&) const = default;
};

// A stored path; a plain record.
struct PathInfo {
    // The path's name, equal to its resource name below "Jsons".
    std::string name;
    // The path's length in scene units: the sum of the distances between
    // consecutive waypoints.
    float totalDist = 0;
    // The points in path order.
    std::vector<Waypoint> waypoints;
    // The last waypoint's position.
    ph::Vec3 endpoint{0, 0, 0};
    // The point the path is designed to lead to; a mover asked for another
    // target scales and turns the whole path so that this point lands there.
    ph::Vec3 targetPoint{0, 0, 0};

    bool operator==(const PathInfo&) const = default;

    // Reads the stored form. Every member must be present with its type,
    // there must be at least one waypoint, and `totalDist` must be a positive
    // number (a route of no length cannot be followed). Failures name
    // `source` (the resource or file) and the member at fault.
    static ph::Result<PathInfo> Parse(std::string_view text, const std::string& source);

    // The stored form of this record, members in their fixed order, numbers
    // written as the shortest text that reads back as the same float.
    std::string ToJson() const;
};
