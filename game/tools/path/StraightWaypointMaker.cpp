#include "game/tools/path/StraightWaypointMaker.h"

namespace PathMaker {

std::vector<ph::Vec3> StraightWaypointMaker::GetPoints(const ph::Node* begin, const ph::Node* end,
                                                       float detail) {
    const ph::Vec3 from = begin->Position();
    const ph::Vec3 to = end->Position();
    const float steps = static_cast<float>(pathDetailMultiplier) * detail;
    // No steps would divide by zero; the segment is then its two ends.
    if (!(steps > 0)) return {from, to};
    std::vector<ph::Vec3> points;
    for (int c = 0; static_cast<float>(c) <= steps; ++c)
        points.push_back(glm::mix(from, to, static_cast<float>(c) / steps));
    return points;
}

}  // namespace PathMaker
