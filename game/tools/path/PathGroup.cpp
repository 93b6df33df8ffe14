/*
 * Gathers the makers below a node into an ordered route and publishes that route by name. Start
 * collects first and registers second, so a group found through Utils already has its units.
 * DrawGuides relies on that registration, since the joints are looked up by the node's name.
 */
#include "game/tools/path/PathGroup.h"

#include <string_view>

#include "game/tools/path/Utils.h"

namespace PathMaker {

namespace {

// Depth first, in sibling order: the order the route runs through the units.
void CollectUnits(const ph::Node& node, std::vector<WaypointUnit>& units) {
    // An inactive node drops its whole subtree from the route, not just its own makers.
    if (!node.ActiveInHierarchy()) return;
    std::vector<WaypointMaker*> makers;
    node.GetComponents(makers);
    constexpr std::string_view Invert = "_invert";
    for (WaypointMaker* maker : makers) units.push_back({maker, node.Name().ends_with(Invert)});
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectUnits(*node.Child(i), units);
}

}  // namespace

void PathGroup::Collect() {
    // Emptied first, so collecting again does not double the units.
    waypointUnits.clear();
    CollectUnits(*GetNode(), waypointUnits);
    targetPoint = GetNode()->Find("targetPoint");
}

void PathGroup::Start() {
    Collect();
    Utils::AddPathGroup(this);
}

void PathGroup::OnDestroy() {
    Utils::RemovePathGroup(this);
}

void PathGroup::DrawGuides(GuideCanvas& canvas) {
    for (const WaypointUnit& unit : waypointUnits) unit.waypointMaker->DrawGuides(canvas);
    for (const ph::Vec3& joint : Utils::GetCombineEndPoints(GetNode()->Name()))
        canvas.Sphere(joint, 0.15f, {1, 0.4f, 0, 0.8f});
    if (targetPoint) canvas.WireCube(targetPoint->Position(), {0.6f, 0.6f, 0.6f}, {1, 0, 0, 1});
}

}  // namespace PathMaker
