/*
 * Manages an ordered list of marker nodes and turns it into the points of a route.
 * GetWaypointPositions walks neighbouring markers, asks the virtual GetPoints for each segment at
 * the detail SegmentDetail picks, and joins the results; guides and stored paths both draw on that
 * list. Markers come from Init, Create, AddWaypointAtIndex or the prefab fields, and their order
 * in m_waypoints is the order of the route. A maker outside a PathGroup registers itself with
 * Utils when it awakes.
 */
#include "game/tools/path/WaypointMaker.h"

#include <algorithm>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "game/tools/path/PathGroup.h"
#include "game/tools/path/Utils.h"
#include "game/util/Dbg.h"

namespace PathMaker {

namespace {

// Catmull-Rom point between p1 and p2 at t.
ph::Vec3 CatmullRom(const ph::Vec3& p0, const ph::Vec3& p1, const ph::Vec3& p2, const ph::Vec3& p3,
                    float t) {
    // At t = 0 the terms reduce to p1 and at t = 1 to p2, so the curve passes through the points;
    // p0 and p3 only shape its direction there.
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void WaypointMaker::OnCreated() {
    Init();
}

void WaypointMaker::Init() {
    // Index -1 inserts at the front and 0 right behind it, giving the two markers a route needs.
    // The calls are virtual, so a derived maker adds its own extras to these markers too.
    AddWaypointAtIndex(-1);
    AddWaypointAtIndex(0);
}

void WaypointMaker::Create(const std::vector<ph::Node*>& waypoints, bool makeChildren) {
    // Too short a list is refused before anything changes, so the earlier markers stay in place.
    if (waypoints.size() < 2) {
        Dbg::LogWarning("Not enough waypoints placed - minimum is 2. Cancelling.");
        return;
    }
    if (makeChildren)
        for (ph::Node* marker : waypoints) marker->SetParent(GetNode(), true);
    m_waypoints = waypoints;
}

void WaypointMaker::Create(ph::Node* parent) {
    const ph::Node* from = parent ? parent : GetNode();
    std::vector<ph::Node*> markers;
    for (std::size_t i = 0; i < from->ChildCount(); ++i) markers.push_back(from->Child(i));
    // The markers stay where they are in the hierarchy; only the list is replaced, and a parent
    // with fewer than two children leaves it as it was.
    Create(markers, false);
}

float WaypointMaker::GetHandleSize(const ph::Vec3& pos) {
    (void)pos;
    return 1;
}

float WaypointMaker::SegmentDetail(std::size_t segment) const {
    // A segment added without an entry of its own samples at the common detail.
    if (customDetail && segment < segmentDetail.size()) return segmentDetail[segment];
    return pathDetail;
}

std::vector<ph::Vec3> WaypointMaker::GetWaypointPositions() {
    std::vector<ph::Vec3> points;
    // Without markers there is no last one to append below.
    if (m_waypoints.empty()) return points;
    // Each segment starts at its own marker, so with whole step counts an inner marker appears
    // twice. Three markers at 10 steps per segment give 11 + 11 + 1 = 23 points. The repeats have
    // no length between them.
    for (std::size_t i = 0; i + 1 < m_waypoints.size(); ++i) {
        std::vector<ph::Vec3> segment =
            GetPoints(m_waypoints[i], m_waypoints[i + 1], SegmentDetail(i));
        points.insert(points.end(), segment.begin(), segment.end());
    }
    // Added in any case, since a segment with a fractional step count stops before its end marker.
    points.push_back(m_waypoints.back()->Position());
    return points;
}

// The new marker goes behind the one at `index`, so -1 puts it first.
ph::Node* WaypointMaker::AddWaypointAtIndex(int index) {
    ph::Node* self = GetNode();
    ph::Node* marker = self->GetScene().CreateNode("Waypoint " + std::to_string(index + 1), self);
    marker->SetPosition({0, 0, 0});
    marker->SetSiblingIndex(index + 1);
    // Limits the place to the list's bounds: with 3 markers, index 9 appends at 3 and index -5
    // inserts at 0.
    const auto at =
        static_cast<std::ptrdiff_t>(std::clamp(index + 1, 0, static_cast<int>(m_waypoints.size())));
    m_waypoints.insert(m_waypoints.begin() + at, marker);
    // Markers are named by position, so those behind the new one need new numbers. This also
    // replaces the name given at creation.
    RenameWaypoints(false);
    return marker;
}

ph::Node* WaypointMaker::GetWaypoint(int index) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    if (index < 0 || index >= GetWaypointCount()) return nullptr;
    return m_waypoints[static_cast<std::size_t>(index)];
}

void WaypointMaker::SetWaypoint(int index, ph::Node* waypoint) {
    if (index < 0 || index >= GetWaypointCount()) return;
    // Only the list entry changes; the node that was there is neither destroyed nor moved.
    m_waypoints[static_cast<std::size_t>(index)] = waypoint;
}

int WaypointMaker::GetWaypointCount() {
    return static_cast<int>(m_waypoints.size());
}

void WaypointMaker::RenameWaypoints(bool customName) {
    const std::string prefix = customName ? customPointName : std::string("Waypoint ");
    for (std::size_t i = 0; i < m_waypoints.size(); ++i)
        if (m_waypoints[i]) m_waypoints[i]->SetName(prefix + std::to_string(i));
}

ph::Node* WaypointMaker::RemoveWaypoint(int index) {
    if (index < 0 || index >= GetWaypointCount()) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    // The entry at the same index belongs to the segment that starts at this marker. Removing
    // marker 1 of 0, 1, 2 drops detail 1, and the joined segment from 0 to 2 keeps detail 0.
    if (customDetail && at < segmentDetail.size())
        segmentDetail.erase(segmentDetail.begin() + static_cast<std::ptrdiff_t>(at));
    ph::Node* marker = m_waypoints[at];
    m_waypoints.erase(m_waypoints.begin() + static_cast<std::ptrdiff_t>(at));
    RenameWaypoints(false);
    // The node is only taken off the route, not destroyed; it is handed to the caller still
    // carrying its old name.
    return marker;
}

void WaypointMaker::DrawGuides(GuideCanvas& canvas) {
    for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
        const ph::Vec3 p = m_waypoints[i]->Position();
        // Both ends of the route are drawn with three times the radius and in their own colour.
        const bool endPoint = i == 0 || i + 1 == m_waypoints.size();
        const float size = gizmoRadius * GetHandleSize(p);
        if (endPoint)
            canvas.Sphere(p, size * 3, m_endPointColor);
        else
            canvas.Sphere(p, size, m_pointColor);
    }
    const std::vector<ph::Vec3> points = GetWaypointPositions();
    if (points.size() < 2) return;
    if (!m_drawSmoothLines) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            canvas.Line(points[i], points[i + 1], m_lineColor);
        return;
    }
    constexpr int SamplesPerPoint = 10;
    // Indices beyond the ends repeat the end point, which gives the first and last spans the outer
    // neighbours the spline needs.
    const auto at = [&](std::ptrdiff_t i) {
        const auto last = static_cast<std::ptrdiff_t>(points.size()) - 1;
        return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, last))];
    };
    ph::Vec3 previous = points.front();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        // Starts at 1 because `previous` already holds the span's start. Three points make two
        // spans and so 20 lines. The smoothing exists only in the drawing; GetWaypointPositions is
        // not affected.
        for (int s = 1; s <= SamplesPerPoint; ++s) {
            const ph::Vec3 next = CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2),
                                             static_cast<float>(s) / SamplesPerPoint);
            canvas.Line(previous, next, m_lineColor);
            previous = next;
        }
    }
}

void WaypointMaker::Awake() {
    // A maker inside a group is reached through the group instead. AddPath may change the node's
    // name.
    if (!GetNode()->GetComponentInParent<PathGroup>()) Utils::AddPath(this);
}

void WaypointMaker::OnDestroy() {
    // For a maker that was never registered this finds no entry and changes nothing.
    Utils::RemovePath(this);
}

ph::Result<void> WaypointMaker::ReadFields(const ph::PrefabFields& fields) {
    // All reads have run by the time the first failure is returned, so a failed call can leave
    // some fields already changed.
    for (auto r :
         {fields.Read("m_drawSmoothLines", m_drawSmoothLines),
          fields.Read("m_endPointColor", m_endPointColor),
          fields.Read("m_pointColor", m_pointColor), fields.Read("color3", color3),
          fields.Read("m_lineColor", m_lineColor), fields.Read("gizmoSize", gizmoSize),
          fields.Read("gizmoRadius", gizmoRadius), fields.Read("customPointName", customPointName),
          fields.Read("pathDetailMultiplier", pathDetailMultiplier),
          fields.Read("pathDetail", pathDetail), fields.Read("customDetail", customDetail),
          fields.Read("segmentDetail", segmentDetail)})
        if (!r) return r;
    if (pathDetailMultiplier < 1)
        return ph::Fail("field 'pathDetailMultiplier': must be a whole number from 1");
    // Written as a negation so that a value that is not a number is refused as well. With a
    // multiplier of at least 1, the step count that GetPoints derives is then above zero.
    if (!(pathDetail > 0)) return ph::Fail("field 'pathDetail': must be more than 0");
    for (float detail : segmentDetail)
        if (!(detail > 0))
            return ph::Fail("field 'segmentDetail': every entry must be more than 0");

    if (fields.Has("m_waypoints")) {
        std::vector<std::string> names;
        if (auto r = fields.Read("m_waypoints", names); !r) return r;
        // Gathered aside, so a missing name leaves m_waypoints as it was. The order of the names
        // sets the route, whatever the sibling order.
        std::vector<ph::Node*> markers;
        for (const std::string& name : names) {
            ph::Node* marker = GetNode()->Find(name);
            if (!marker)
                return ph::Fail("field 'm_waypoints': no marker '" + name + "' below '" +
                                GetNode()->Name() + "'");
            markers.push_back(marker);
        }
        m_waypoints = std::move(markers);
    } else {
        // Without a list, each child of the maker's node becomes a marker, in sibling order.
        for (std::size_t i = 0; i < GetNode()->ChildCount(); ++i)
            m_waypoints.push_back(GetNode()->Child(i));
    }
    if (m_waypoints.size() < 2)
        return ph::Fail("maker '" + GetNode()->Name() +
                        "': a route needs 2 markers or more, it has " +
                        std::to_string(m_waypoints.size()));
    // The 1 is added on the left to avoid subtracting from an unsigned size. Four markers need at
    // least 3 entries; surplus entries are accepted.
    if (customDetail && segmentDetail.size() + 1 < m_waypoints.size())
        return ph::Fail("field 'segmentDetail': " + std::to_string(m_waypoints.size() - 1) +
                        " segments need a detail each, there are " +
                        std::to_string(segmentDetail.size()));
    return {};
}

}  // namespace PathMaker
