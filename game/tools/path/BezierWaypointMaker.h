// BezierWaypointMaker: a path maker whose segments are Bézier curves. The
// control points of the segment from a marker to the next are the marker,
// the marker's children (its handles) in child order, and the next marker.
#pragma once

#include "game/tools/path/WaypointMaker.h"

namespace PathMaker {

class BezierWaypointMaker : public WaypointMaker {
public:
    static constexpr const char* ClassName = "PathMaker.BezierWaypointMaker";

    ph::Color m_controlPointColor{0, 0, 1, 0.5f};
    bool showControlPoints = true;
    bool connectControlPoints = true;

    // With n = pathDetailMultiplier * detail: the curve's points at t = i / n
    // for i = 0, 1, ... while i <= n, by de Casteljau's construction. A detail
    // of no steps gives the two ends.
    std::vector<ph::Vec3> GetPoints(const ph::Node* begin, const ph::Node* end,
                                    float detail) override;
    // Also gives the marker its handles "control 01" (first child, 2 units
    // along -x) and "control 02" (2 units along +x), and the new segment the
    // detail pathDetail.
    ph::Node* AddWaypointAtIndex(int index) override;
    // Also the handles as wire cubes and, if asked, lines to them.
    void DrawGuides(GuideCanvas& canvas) override;

    // The point at t of the Bézier curve with these control points.
    static ph::Vec3 DeCasteljau(std::vector<ph::Vec3> controls, float t);

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};

}  // namespace PathMaker
