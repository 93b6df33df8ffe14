/*
 * Samples Bézier segments for a path maker and supplies the handles that shape them. GetPoints
 * gathers a marker, its children and the next marker into one control list and evaluates it
 * through DeCasteljau at even steps of t. AddWaypointAtIndex extends the base insertion with the
 * two handles that GetPoints later reads as children, so the handles' sibling order is part of the
 * curve's definition.
 */
#include "game/tools/path/BezierWaypointMaker.h"

#include <algorithm>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

namespace PathMaker {

ph::Vec3 BezierWaypointMaker::DeCasteljau(std::vector<ph::Vec3> controls, float t) {
    if (controls.empty()) return {0, 0, 0};
    // The by-value list doubles as the work buffer: each level blends neighbours in place and
    // leaves one entry fewer. Controls at x = 0, 2, 8 with t = 0.5 become 1, 5 and then 3. A
    // single control skips the loop and is returned as it is.
    for (std::size_t level = controls.size() - 1; level > 0; --level)
        for (std::size_t i = 0; i < level; ++i)
            controls[i] = glm::mix(controls[i], controls[i + 1], t);
    return controls.front();
}

std::vector<ph::Vec3> BezierWaypointMaker::GetPoints(const ph::Node* begin, const ph::Node* end,
                                                     float detail) {
    std::vector<ph::Vec3> controls{begin->Position()};
    for (std::size_t i = 0; i < begin->ChildCount(); ++i)
        controls.push_back(begin->Child(i)->Position());
    controls.push_back(end->Position());

    const float steps = static_cast<float>(pathDetailMultiplier) * detail;
    // No steps would divide by zero; the segment is then its two ends.
    if (!(steps > 0)) return {controls.front(), controls.back()};
    std::vector<ph::Vec3> points;
    // A fractional step count stops short of the end: 2.5 steps give t = 0, 0.4 and 0.8.
    for (int i = 0; static_cast<float>(i) <= steps; ++i)
        points.push_back(DeCasteljau(controls, static_cast<float>(i) / steps));
    return points;
}

ph::Node* BezierWaypointMaker::AddWaypointAtIndex(int index) {
    ph::Node* marker = WaypointMaker::AddWaypointAtIndex(index);
    ph::Scene& scene = marker->GetScene();
    ph::Node* second = scene.CreateNode("control 02", marker);
    second->SetPosition(marker->Position() + ph::Vec3(2, 0, 0));
    // Created after "control 02" but moved to the front, because GetPoints takes the children in
    // sibling order.
    ph::Node* first = scene.CreateNode("control 01", marker);
    first->SetPosition(marker->Position() - ph::Vec3(2, 0, 0));
    first->SetAsFirstSibling();
    // The clamp keeps the insertion inside the list when it holds fewer entries than there are
    // markers.
    const auto at = static_cast<std::ptrdiff_t>(
        std::clamp(index + 1, 0, static_cast<int>(segmentDetail.size())));
    segmentDetail.insert(segmentDetail.begin() + at, pathDetail);
    return marker;
}

void BezierWaypointMaker::DrawGuides(GuideCanvas& canvas) {
    WaypointMaker::DrawGuides(canvas);
    if (!showControlPoints) return;
    for (const ph::Node* marker : m_waypoints) {
        for (std::size_t i = 0; i < marker->ChildCount(); ++i) {
            const ph::Vec3 handle = marker->Child(i)->Position();
            canvas.WireCube(handle, gizmoSize * 0.5f, m_controlPointColor);
            if (connectControlPoints) canvas.Line(marker->Position(), handle, m_controlPointColor);
        }
    }
}

ph::Result<void> BezierWaypointMaker::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = WaypointMaker::ReadFields(fields); !r) return r;
    if (auto r = fields.Read("m_controlPointColor", m_controlPointColor); !r) return r;
    if (auto r = fields.Read("showControlPoints", showControlPoints); !r) return r;
    return fields.Read("connectControlPoints", connectControlPoints);
}

}  // namespace PathMaker
