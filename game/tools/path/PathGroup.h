// PathGroup: one route made of several path makers, joined in hierarchy
// order. At start it collects every maker below it (a maker whose node name
// ends with "_invert" is walked backwards), takes its child "targetPoint" as
// the route's target marker and registers itself in Utils::PathGroups under
// its node's name until it is destroyed. The route's stored path is named
// after the group.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "game/tools/path/GuideCanvas.h"
#include "game/tools/path/WaypointMaker.h"
#include "game/util/OptimizedComponent.h"

namespace PathMaker {

// One maker of a group and whether its points are taken in reverse.
struct WaypointUnit {
    WaypointMaker* waypointMaker = nullptr;
    bool invert = false;
};

class PathGroup : public OptimizedComponent {
public:
    static constexpr const char* ClassName = "PathMaker.PathGroup";

    std::vector<WaypointUnit> waypointUnits;
    // The target marker, or null.
    ph::Node* targetPoint = nullptr;

    // Collects the units and the target marker (what Start does).
    void Collect();
    // The makers' guides and the joints between units (Utils::GetCombineEndPoints).
    void DrawGuides(GuideCanvas& canvas);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace PathMaker
