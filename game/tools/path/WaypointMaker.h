// WaypointMaker: the base of the path makers, the components a designer lays
// a route out with. Its markers are child nodes, in route order; a maker
// turns consecutive markers into sampled segments (straight lines or Bézier
// curves, by the derived class) and joins them into the route's points.
// A maker outside any PathGroup is a route of its own and is registered in
// Utils::Paths under its node's name while it exists.
//
// In a marker layout (a prefab) a maker carries its fields by name; its
// markers are the children listed in "m_waypoints" (by name), or all its
// children in order when that field is absent.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/tools/path/GuideCanvas.h"
#include "game/util/OptimizedComponent.h"

namespace PathMaker {

class WaypointMaker : public OptimizedComponent {
public:
    // Marker nodes in route order.
    std::vector<ph::Node*> m_waypoints;
    // Draw the route's guide as a smooth curve instead of straight lines.
    bool m_drawSmoothLines = false;
    ph::Color m_endPointColor{1, 0, 1, 0.5f};
    ph::Color m_pointColor{0, 1, 0, 0.5f};
    ph::Color color3{0.42352942f, 0.5921569f, 1, 1};
    ph::Color m_lineColor{1, 0.92156863f, 0.015686275f, 0.5f};
    ph::Vec3 gizmoSize{0.7f, 0.7f, 0.7f};
    float gizmoRadius = 0.2f;
    // Marker name prefix when custom names are asked for.
    std::string customPointName = "Waypoint ";
    // Whole-number multiplier of the sampling detail.
    int pathDetailMultiplier = 1;
    // Sampling detail of a segment: pathDetailMultiplier * pathDetail steps.
    float pathDetail = 1;
    // Use segmentDetail per segment instead of pathDetail.
    bool customDetail = false;
    // Detail per segment (segment i runs from marker i to marker i + 1).
    std::vector<float> segmentDetail;

    // --- operations, in the order the authoring environment knows them ---
    // The creation hook: the authoring environment calls it when it adds a
    // new maker; it gives the maker its first two markers (Init).
    virtual void OnCreated();
    // Adds markers at -1 and at 0, giving two markers.
    virtual void Init();
    // Takes `waypoints` as the markers, in order. Fewer than 2 logs the
    // warning "Not enough waypoints placed - minimum is 2. Cancelling." and
    // changes nothing; with `makeChildren` each becomes a child of the maker.
    virtual void Create(const std::vector<ph::Node*>& waypoints, bool makeChildren);
    // The guide-drawing hook: markers, the route and (Bézier) handles.
    virtual void DrawGuides(GuideCanvas& canvas);
    // Size of a marker's guide at `pos`; always 1.
    virtual float GetHandleSize(const ph::Vec3& pos);
    // The route's points: every segment's samples (both ends included)
    // concatenated, then the last marker once more. Joints and the final
    // point thus appear twice in a row.
    virtual std::vector<ph::Vec3> GetWaypointPositions();
    // The samples of the segment from `begin` to `end` at `detail`.
    virtual std::vector<ph::Vec3> GetPoints(const ph::Node* begin, const ph::Node* end,
                                            float detail) = 0;
    // Makes the marker "Waypoint <index + 1>" at the world origin, as the
    // maker's child at position index + 1 and the marker at index + 1, then
    // renames all markers. Returns the new marker.
    virtual ph::Node* AddWaypointAtIndex(int index);
    // The marker at `index`, or null outside the list.
    virtual ph::Node* GetWaypoint(int index);
    // Replaces the marker at `index`; ignored outside the list.
    virtual void SetWaypoint(int index, ph::Node* waypoint);
    virtual int GetWaypointCount();

    // Create(markers, false) with the children of `parent` (of the maker
    // itself when null), in order.
    void Create(ph::Node* parent = nullptr);
    // Names every marker "Waypoint " (or customPointName when `customName`)
    // followed by its index from 0.
    void RenameWaypoints(bool customName);
    // Takes the marker at `index` out of the route (and its segment's detail
    // entry when customDetail), renames the rest and returns the marker's node
    // for the caller to delete; null outside the list.
    ph::Node* RemoveWaypoint(int index);

    // The detail segment `segment` is sampled at.
    float SegmentDetail(std::size_t segment) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};

}  // namespace PathMaker
