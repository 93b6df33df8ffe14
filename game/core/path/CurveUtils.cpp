/*
 * Evaluates quadratic Bézier curves, one point at a time or as an evenly stepped list.
 */
#include "game/core/path/CurveUtils.h"

ph::Vec3 CurveUtils::GetBezierPoint(const ph::Vec3& start, const ph::Vec3& center,
                                    const ph::Vec3& end, float t) {
    const float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * start + 2 * t * u * center + t * t * end;
}

std::vector<ph::Vec3> CurveUtils::GetBezierPoints(const ph::Vec3& start, const ph::Vec3& center,
                                                  const ph::Vec3& end, int pointCount) {
    std::vector<ph::Vec3> points;
    if (pointCount <= 0) return points;
    points.reserve(static_cast<std::size_t>(pointCount));
    // Four points give t = 0, 0.25, 0.5 and 0.75.
    for (int i = 0; i < pointCount; ++i)
        points.push_back(GetBezierPoint(start, center, end,
                                        static_cast<float>(i) / static_cast<float>(pointCount)));
    return points;
}
