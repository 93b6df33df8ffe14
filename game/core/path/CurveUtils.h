// CurveUtils: points of quadratic Bézier curves (the HUD's star flights, the
// Bézier mover).
#pragma once

#include <vector>

#include "engine/core/Math.h"

class CurveUtils {
public:
    // The point at t of the quadratic curve from `start` to `end` pulled
    // towards `center`: (1 - t)^2 start + 2 t (1 - t) center + t^2 end.
    static ph::Vec3 GetBezierPoint(const ph::Vec3& start, const ph::Vec3& center,
                                   const ph::Vec3& end, float t);

    // `pointCount` points of that curve at t = i / pointCount for i from 0 to
    // pointCount - 1: `start` is the first, `end` is never included. Empty
    // when pointCount is not positive.
    static std::vector<ph::Vec3> GetBezierPoints(const ph::Vec3& start, const ph::Vec3& center,
                                                 const ph::Vec3& end, int pointCount);
};
