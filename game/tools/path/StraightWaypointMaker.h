// StraightWaypointMaker: a path maker whose segments are straight lines.
#pragma once

#include "game/tools/path/WaypointMaker.h"

namespace PathMaker {

class StraightWaypointMaker : public WaypointMaker {
public:
    static constexpr const char* ClassName = "PathMaker.StraightWaypointMaker";

    // With n = pathDetailMultiplier * detail: the points at c / n of the way
    // from `begin` to `end` for c = 0, 1, ... while c <= n. A whole n gives
    // n + 1 points including both ends. A detail of no steps gives the two ends.
    std::vector<ph::Vec3> GetPoints(const ph::Node* begin, const ph::Node* end,
                                    float detail) override;
};

}  // namespace PathMaker
