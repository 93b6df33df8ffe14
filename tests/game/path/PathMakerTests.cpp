// The path makers, groups and Utils: sampling, markers, registration, and
// writing stored paths that PathLoader reads back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/path/PathMove.h"
#include "game/tools/path/BezierWaypointMaker.h"
#include "game/tools/path/PathGroup.h"
#include "game/tools/path/PathLayout.h"
#include "game/tools/path/StraightWaypointMaker.h"
#include "game/tools/path/Test.h"
#include "game/tools/path/Utils.h"
#include "tests/game/path/PathFixture.h"

namespace {

using PathMaker::BezierWaypointMaker;
using PathMaker::PathGroup;
using PathMaker::StraightWaypointMaker;
using PathMaker::Utils;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Builds routes directly in the engine's scene: nodes serve as markers, and a maker component on
// their parent samples them. The scene owns the nodes, so the pointers handed out here are good
// only until a node is destroyed.
class PathMakerTest : public PathTest {
protected:
    ph::Scene& Scene() { return ph::Engine::GetScene(); }

    ph::Node* Marker(ph::Node* parent, const std::string& name, const ph::Vec3& at) {
        ph::Node* node = Scene().CreateNode(name, parent);
        node->SetPosition(at);
        return node;
    }

    // A straight maker named `name` through `points`, below `parent`.
    StraightWaypointMaker* Straight(const std::string& name, const std::vector<ph::Vec3>& points,
                                    ph::Node* parent = nullptr, float detail = 1) {
        // The markers are made as children of the maker's own node, which is why Create is told
        // not to adopt them. With no parent given, the maker is a loose one and registers under
        // its node's name.
        ph::Node* node = Scene().CreateNode(name, parent);
        std::vector<ph::Node*> markers;
        for (std::size_t i = 0; i < points.size(); ++i)
            markers.push_back(Marker(node, "m" + std::to_string(i), points[i]));
        auto* maker = node->AddComponent<StraightWaypointMaker>();
        maker->pathDetail = detail;
        maker->Create(markers, false);
        return maker;
    }

    // Reads in binary mode, so a byte-order mark and the line ends arrive unchanged. A file that
    // cannot be opened gives an empty string.
    std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Overwrites an earlier file of that name. The stream is a temporary, so the text is on disk
    // before the path is returned.
    std::filesystem::path WriteLayout(const std::string& fileName, const std::string& text) {
        const std::filesystem::path file = Dir() / fileName;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

TEST_F(PathMakerTest, AStraightSegmentIsSampledWithBothEndsAndTheRouteEndsTwice) {
    struct Case {
        float detail;
        int multiplier;
        std::vector<ph::Vec3> expected;
    };
    // A segment is sampled at steps of 1 / (detail * multiplier), and the last marker is then
    // added once more. Detail 2 over 4 units gives 0, 2, 4 and the extra 4. Detail 1.5 gives 0 and
    // 4 / 1.5 = 2.67; the next step would pass the end, so 4 appears only as the added marker.
    const Case cases[] = {
        {1, 1, {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}}},
        {2, 1, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 0}}},
        {1, 4, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 0, 0}}},
        // A detail that is not whole stops short of the end.
        {1.5f, 1, {{0, 0, 0}, {8.0f / 3, 0, 0}, {4, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail * static_cast<float>(c.multiplier));
        auto* maker = Straight("Line", {{0, 0, 0}, {4, 0, 0}}, nullptr, c.detail);
        // Set after Create on purpose: the points are sampled when asked for, with the values the
        // fields hold then.
        maker->pathDetailMultiplier = c.multiplier;
        const auto points = maker->GetWaypointPositions();
        // Has to be fatal, since the loop below indexes the expected points by the sampled count.
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(Near(points[i], c.expected[i])) << i << ": " << Text(points[i]);
        // Frees the name "Line"; the next round's maker would otherwise clash with this one and be
        // renamed.
        Scene().DestroyImmediate(maker->GetNode());
    }
}

TEST_F(PathMakerTest, JointsAppearTwiceAndCustomDetailIsPerSegment) {
    auto* maker = Straight("Corner", {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}});
    // Once this is set, the maker's pathDetail of 1 no longer counts. The first segment takes two
    // steps, which brings in (1, 0, 0), and the second takes one. The joint (2, 0, 0) is both the
    // end of one segment and the start of the next.
    maker->customDetail = true;
    maker->segmentDetail = {2, 1};
    EXPECT_THAT(maker->GetWaypointPositions(),
                ElementsAre(ph::Vec3(0, 0, 0), ph::Vec3(1, 0, 0), ph::Vec3(2, 0, 0),
                            ph::Vec3(2, 0, 0), ph::Vec3(2, 0, 2), ph::Vec3(2, 0, 2)));
}

TEST_F(PathMakerTest, ABezierSegmentRunsThroughTheMarkerItsHandlesAndTheNextMarker) {
    ph::Node* node = Scene().CreateNode("Curve");
    auto* maker = node->AddComponent<BezierWaypointMaker>();
    // Init places the two markers and gives each its two handles, 2 units to either side along x.
    maker->Init();
    ASSERT_EQ(maker->GetWaypointCount(), 2);
    ph::Node* a = maker->GetWaypoint(0);
    ph::Node* b = maker->GetWaypoint(1);
    EXPECT_EQ(a->Name(), "Waypoint 0");
    EXPECT_EQ(b->Name(), "Waypoint 1");
    ASSERT_EQ(a->ChildCount(), 2u);
    EXPECT_EQ(a->Child(0)->Name(), "control 01");
    EXPECT_EQ(a->Child(0)->Position(), ph::Vec3(-2, 0, 0));
    EXPECT_EQ(a->Child(1)->Name(), "control 02");
    EXPECT_EQ(a->Child(1)->Position(), ph::Vec3(2, 0, 0));
    // There is one entry per marker, although two markers make a single segment.
    EXPECT_EQ(maker->segmentDetail.size(), 2u);

    b->SetPosition({4, 0, 0});
    // Both handles that shape the segment belong to its first marker; those of b play no part. The
    // control points are (0, 0, 0), (0, 0, 3), (4, 0, 3) and (4, 0, 0). At t = 0.5 the weights are
    // 1/8, 3/8, 3/8, 1/8, so x = 1.5 + 0.5 = 2 and z = 2 * 3 * 3/8 = 2.25.
    a->Child(0)->SetPosition({0, 0, 3});
    a->Child(1)->SetPosition({4, 0, 3});
    maker->pathDetail = 4;
    const auto points = maker->GetPoints(a, b, 4);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), ph::Vec3(0, 0, 0));
    EXPECT_TRUE(Near(points[2], {2, 0, 2.25f})) << Text(points[2]);  // cubic at t = 0.5
    EXPECT_EQ(points.back(), ph::Vec3(4, 0, 0));
    // A marker without handles begins a straight segment.
    Scene().DestroyImmediate(a->Child(0));
    // The same call again removes the other handle, which moved up to index 0 when the first one
    // went.
    Scene().DestroyImmediate(a->Child(0));
    // A quarter of the straight way from 0 to 4. That b still has its handles makes no difference.
    EXPECT_TRUE(Near(maker->GetPoints(a, b, 4)[1], {1, 0, 0}));
}

TEST_F(PathMakerTest, MarkersAreAddedRemovedAndRenamedInRouteOrder) {
    auto* maker = Scene().CreateNode("Route")->AddComponent<StraightWaypointMaker>();
    // Called by hand here; it places the first two markers, so the one added next makes three.
    maker->OnCreated();
    // The new marker goes in after the given index, not at it: index 0 puts it at 1. The list, the
    // child order under the node and the numbered names have to agree afterwards, because the
    // route order is read from all three.
    ph::Node* added = maker->AddWaypointAtIndex(0);
    EXPECT_EQ(maker->GetWaypoint(1), added);
    EXPECT_EQ(maker->GetNode()->Child(1), added);
    std::vector<std::string> names;
    for (ph::Node* m : maker->m_waypoints) names.push_back(m->Name());
    EXPECT_THAT(names, ElementsAre("Waypoint 0", "Waypoint 1", "Waypoint 2"));

    ph::Node* removed = maker->RemoveWaypoint(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(maker->GetWaypointCount(), 2);
    EXPECT_EQ(maker->GetWaypoint(0), added);
    // The remaining markers are numbered afresh, so the former "Waypoint 1" takes the name of the
    // one removed.
    EXPECT_EQ(added->Name(), "Waypoint 0");
    // An index past the end gives null and changes nothing.
    EXPECT_EQ(maker->RemoveWaypoint(7), nullptr);

    // The number is appended directly to this text, so the space between them has to be part of
    // it.
    maker->customPointName = "Stop ";
    maker->RenameWaypoints(true);
    EXPECT_EQ(maker->GetWaypoint(1)->Name(), "Stop 1");
}

TEST_F(PathMakerTest, CreateWantsTwoMarkersAndCanAdoptThem) {
    auto* maker = Scene().CreateNode("Route")->AddComponent<StraightWaypointMaker>();
    ph::Node* loose = Scene().CreateNode("Loose");
    maker->Create({loose}, true);
    EXPECT_TRUE(maker->m_waypoints.empty());
    EXPECT_THAT(log.Bodies(),
                ElementsAre("Not enough waypoints placed - minimum is 2. Cancelling."));
    // The count is checked before anything is adopted, so a refused call leaves the marker where
    // it was.
    EXPECT_EQ(loose->Parent(), nullptr);

    ph::Node* other = Scene().CreateNode("Other");
    other->SetPosition({3, 0, 0});
    // The maker stands away from the origin so that adoption can be seen to keep world positions:
    // a marker whose local position were kept would turn up at x = 13 and not at 3.
    maker->GetNode()->SetPosition({10, 0, 0});
    maker->Create({loose, other}, true);
    EXPECT_EQ(maker->GetWaypointCount(), 2);
    EXPECT_EQ(other->Parent(), maker->GetNode());
    EXPECT_EQ(other->Position(), ph::Vec3(3, 0, 0)) << "markers keep their place";

    ph::Node* holder = Scene().CreateNode("Holder");
    Marker(holder, "a", {0, 0, 0});
    Marker(holder, "b", {0, 0, 1});
    Marker(holder, "c", {0, 0, 2});
    // This form takes the children of the holder in their order. They replace the two markers from
    // before, giving 3 and not 5, and they keep their own names.
    maker->Create(holder);
    EXPECT_EQ(maker->GetWaypointCount(), 3);
    EXPECT_EQ(maker->GetWaypoint(2)->Name(), "c");
}

TEST_F(PathMakerTest, LooseMakersRegisterByNameAndClashingNamesAreNumbered) {
    // Registration happens as the component is added, with no frame in between. The "(Clone)"
    // ending is dropped first, which is why the second maker already clashes with this one.
    auto* first = Scene().CreateNode("Path01(Clone)")->AddComponent<StraightWaypointMaker>();
    auto* second = Scene().CreateNode("Path01")->AddComponent<StraightWaypointMaker>();
    auto* third = Scene().CreateNode("Path01")->AddComponent<StraightWaypointMaker>();
    EXPECT_EQ(first->GetNode()->Name(), "Path01");
    EXPECT_EQ(second->GetNode()->Name(), "Path01#1");
    // The number is put on the plain name, so the result is "Path01#2" and not a number on top of
    // a number.
    EXPECT_EQ(third->GetNode()->Name(), "Path01#2");
    EXPECT_EQ(Utils::Paths().at("Path01#2"), third);
    // The list is exact: dropping "(Clone)" from the first maker's name is not logged.
    EXPECT_THAT(
        log.Bodies(),
        ElementsAre("Renamed Path01 to Path01#1 because a path with the same name was found.",
                    "Renamed Path01 to Path01#2 because a path with the same name was found."));

    // Gone makers leave the registry, and their name is free again.
    Scene().DestroyImmediate(second->GetNode());
    EXPECT_EQ(Utils::Paths().count("Path01#1"), 0u);
    auto* fourth = Scene().CreateNode("Path01")->AddComponent<StraightWaypointMaker>();
    // The lowest free number is taken, even though "Path01#2" is still in use.
    EXPECT_EQ(fourth->GetNode()->Name(), "Path01#1");

    // A maker inside a group is the group's, not a path of its own.
    ph::Node* group = Scene().CreateNode("Group");
    // The group is in place before the maker is added, because makers register as soon as they are
    // added.
    group->AddComponent<PathGroup>();
    Scene().CreateNode("Inner", group)->AddComponent<StraightWaypointMaker>();
    EXPECT_EQ(Utils::Paths().count("Inner"), 0u);
}

TEST_F(PathMakerTest, AGroupJoinsItsMakersInHierarchyOrderWalkingInvertedOnesBackwards) {
    ph::Node* root = Scene().CreateNode("Route");
    auto* group = root->AddComponent<PathGroup>();
    Straight("Out", {{0, 0, 0}, {2, 0, 0}}, root);
    ph::Node* folder = Scene().CreateNode("Folder", root);
    // The "_invert" ending is what marks a unit to be walked backwards. The folder in between
    // shows that makers are found below the group's direct children too.
    Straight("Back_invert", {{2, 0, 2}, {2, 0, 0}}, folder);
    Marker(root, "targetPoint", {0, 0, 5});
    Frames(1);  // the group collects at start

    ASSERT_EQ(group->waypointUnits.size(), 2u);
    EXPECT_FALSE(group->waypointUnits[0].invert);
    EXPECT_TRUE(group->waypointUnits[1].invert);
    ASSERT_NE(group->targetPoint, nullptr);
    EXPECT_EQ(group->targetPoint->Name(), "targetPoint");
    EXPECT_EQ(Utils::PathGroups().at("Route"), group);

    // "Out" samples to 0, 2, 2 along x. "Back_invert" samples to (2, 0, 2), (2, 0, 0), (2, 0, 0)
    // and is then reversed, so its doubled end comes first and meets the end of "Out". The joint
    // therefore appears four times.
    EXPECT_THAT(Utils::CombinePathUnitPoints("Route"),
                ElementsAre(ph::Vec3(0, 0, 0), ph::Vec3(2, 0, 0), ph::Vec3(2, 0, 0),
                            ph::Vec3(2, 0, 0), ph::Vec3(2, 0, 0), ph::Vec3(2, 0, 2)));
    // Two legs of 2 each; the repeated points add nothing to the length.
    EXPECT_FLOAT_EQ(Utils::GetPathUnitLength("Route"), 4);
    EXPECT_THAT(Utils::GetCombineEndPoints("Route"),
                ElementsAre(ph::Vec3(2, 0, 0), ph::Vec3(2, 0, 0)));

    // An unknown group is no hard failure: the caller gets an empty list, and the log names the
    // group.
    EXPECT_TRUE(Utils::CombinePathUnitPoints("Nobody").empty());
    EXPECT_TRUE(Utils::GetCombineEndPoints("Nobody").empty());
    EXPECT_THAT(log.Bodies(), ::testing::Contains(HasSubstr("Nobody")));

    // Destroying the node has to unregister the group, or the registry would keep a pointer to a
    // dead component.
    Scene().DestroyImmediate(root);
    EXPECT_EQ(Utils::PathGroups().count("Route"), 0u);
}

TEST_F(PathMakerTest, AStoredPathHasAWaypointPerPointWithItsShareOfTheLength) {
    ph::Node* target = Scene().CreateNode("targetPoint");
    target->SetPosition({0, 0, 7});
    // The route does not start at the origin, and the waypoints are stored relative to its first
    // point. The distances are 3, 0 and 1, so the total is 4 and the shares are 0, 3/4, 3/4 and 1;
    // the doubled point keeps the same share twice.
    const std::vector<ph::Vec3> points{{1, 0, 1}, {4, 0, 1}, {4, 0, 1}, {4, 0, 2}};
    ph::Result<PathInfo> info = Utils::BuildPathInfo("Hook", points, target);
    ASSERT_TRUE(info.Ok()) << info.Error();
    EXPECT_EQ(info->name, "Hook");
    EXPECT_FLOAT_EQ(info->totalDist, 4);
    ASSERT_EQ(info->waypoints.size(), 4u);
    EXPECT_THAT(info->waypoints, ElementsAre(Waypoint{0, {0, 0, 0}}, Waypoint{0.75f, {3, 0, 0}},
                                             Waypoint{0.75f, {3, 0, 0}}, Waypoint{1, {3, 0, 1}}));
    EXPECT_EQ(info->endpoint, ph::Vec3(3, 0, 1));
    // Unlike the waypoints, the target is not shifted by the first point.
    EXPECT_EQ(info->targetPoint, ph::Vec3(0, 0, 7)) << "the marker's world position";

    ph::Result<PathInfo> untargeted = Utils::BuildPathInfo("Hook", points, nullptr);
    ASSERT_TRUE(untargeted.Ok());
    // With no target marker, the path is aimed at its own end.
    EXPECT_EQ(untargeted->targetPoint, untargeted->endpoint);
}

TEST_F(PathMakerTest, ARouteOfNoLengthIsRefusedAndNothingIsWritten) {
    // No point, a single point, one spot repeated, and a coordinate that is not a number. The last
    // makes the length NaN, which compares false with everything, so a plain "length <= 0" test
    // would let it through.
    const std::vector<std::vector<ph::Vec3>> routes{
        {}, {{1, 2, 3}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {NAN, 0, 0}}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.size());
        ph::Result<PathInfo> info = Utils::BuildPathInfo("Still", route, nullptr);
        ASSERT_FALSE(info.Ok());
        EXPECT_THAT(info.Error(), HasSubstr("path Still"));
    }

    // A group whose markers sit on one spot, through the whole writing step.
    Utils::SetOutputFolder(JsonsFolder());
    ph::Node* root = Scene().CreateNode("Still");
    root->AddComponent<PathGroup>();
    Straight("Dot", {{2, 0, 2}, {2, 0, 2}}, root);
    Frames(1);
    ph::Result<std::filesystem::path> written = Utils::SpawnPathUnit("Still", nullptr);
    // The output folder is shared by every user of Utils, so it is put back before the first fatal
    // check can leave the test.
    Utils::SetOutputFolder({});
    ASSERT_FALSE(written.Ok());
    EXPECT_THAT(written.Error(), HasSubstr("no length"));
    EXPECT_FALSE(std::filesystem::exists(JsonsFolder() / "Still.txt"));
}

TEST_F(PathMakerTest, AWrittenPathIsReadBackByPathLoaderAndFollowed) {
    ph::Node* root = Scene().CreateNode("Written");
    root->AddComponent<PathGroup>();
    // The legs of 3 and 4 make the length 7. At the default detail of 1 the three markers become
    // five points: the start, the corner twice and the end twice.
    Straight("Leg", {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, root);
    Marker(root, "targetPoint", {3, 0, 4});
    Frames(1);

    // An older file of that name is replaced.
    std::filesystem::create_directories(JsonsFolder());
    // The old content is not valid JSON, so the load further down succeeds only if the file was
    // really replaced.
    std::ofstream(JsonsFolder() / "Written.txt") << "old";
    Utils::SetOutputFolder(JsonsFolder());
    ph::Result<std::filesystem::path> written =
        Utils::SpawnPathUnit("Written", root->Find("targetPoint"));
    Utils::SetOutputFolder({});
    ASSERT_TRUE(written.Ok()) << written.Error();
    EXPECT_EQ(*written, JsonsFolder() / "Written.txt");
    // The mark is checked on the raw bytes, since Parse accepts text with or without it.
    const std::string bytes = ReadFile(*written);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF{")) << "UTF-8 with a byte-order mark";

    const auto loaded = PathLoader::Load("Written");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "Written");
    EXPECT_FLOAT_EQ(loaded->totalDist, 7);
    EXPECT_EQ(loaded->waypoints.size(), 5u);
    EXPECT_EQ(loaded->targetPoint, ph::Vec3(3, 0, 4));

    // Aimed at a target twice as far, the whole route doubles.
    ph::Node* mover = Scene().CreateNode("Mover");
    auto* move = mover->AddComponent<PathMove>();
    std::vector<int> ends;
    // The designed target is 5 from the start and the requested one 10, so the rate is 2 and the 7
    // units become 14. At 14 a second that is one second, or 64 frames.
    move->Move([&] { ends.push_back(FrameNumber()); }, {6, 0, 8}, "Written", 14, 0, false, false);
    Frames(64);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(Near(mover->Position(), {6, 0, 8})) << Text(mover->Position());
}

TEST_F(PathMakerTest, APathNameThatIsNoPlainFileNameIsRefused) {
    PathInfo info;
    info.totalDist = 1;
    // Length and waypoints are in order, so the name is the only ground for refusing this record.
    info.waypoints = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    // These names would climb out of the folder, enter a subfolder, leave the file without a name,
    // or carry a drive prefix.
    for (const char* name : {"../Escape", "a/b", "", "C:evil", ".."}) {
        SCOPED_TRACE(name);
        info.name = name;
        ph::Result<std::filesystem::path> written = Utils::WritePathInfo(info, JsonsFolder());
        EXPECT_FALSE(written.Ok());
    }
    EXPECT_FALSE(std::filesystem::exists(Dir() / "Escape.txt"));
}

TEST_F(PathMakerTest, TheTestComponentReplaysAStoredPathWhenAsked) {
    // The component is given no path name below, so the stored path carries the one it asks for by
    // itself.
    WritePath(MakePath("Path01", {{0, 0, 0}, {0, 0, 5}}, {0, 0, 5}));
    ph::Node* node = Scene().CreateNode("Replay");
    auto* test = node->AddComponent<PathMaker::Test>();
    ph::Node* target = Scene().CreateNode("Target");
    target->SetPosition({0, 0, 10});
    test->targetPoint = target;
    Frames(1);
    ASSERT_NE(test->pathMove, nullptr);
    EXPECT_EQ(node->GetComponent<PathMove>(), test->pathMove);
    Frames(5);
    EXPECT_EQ(node->Position(), ph::Vec3(0, 0, 0)) << "nothing until asked";
    // The flag works like a button: the component clears it in the frame that acts on it, so one
    // press starts one run.
    test->startMove = true;
    // This frame already moves the node. Together with the 63 below it makes the 64 frames that 10
    // units at 10 a second take.
    Frames(1);
    EXPECT_FALSE(test->startMove);
    // 5 path units at 10 a second, doubled to reach the target, and no loop.
    Frames(63);
    EXPECT_TRUE(Near(node->Position(), {0, 0, 10})) << Text(node->Position());
    EXPECT_FALSE(test->pathMove->IsMoving());
    EXPECT_FALSE(test->pathMove->loop);
}

// The curve goes out from (0, 0, 0) to (2, 0, 0), and the straight part, drawn in the same
// direction, is walked backwards to close the loop. "Waypoint 1" needs no handles, since a segment
// is shaped by those of its first marker. The written path takes its name from the root node
// "Hover", not from the "Layout" at the top.
const char* const Layout = R"({
  "name": "Layout",
  "root": {
    "name": "Hover",
    "components": [ { "type": "PathMaker.PathGroup" } ],
    "children": [
      { "name": "targetPoint", "position": [0, 0, 3] },
      { "name": "Arc",
        "components": [ { "type": "PathMaker.BezierWaypointMaker", "pathDetail": 8 } ],
        "children": [
          { "name": "Waypoint 0", "position": [0, 0, 0],
            "children": [ { "name": "control 01", "position": [0, 0, 2] },
                          { "name": "control 02", "position": [2, 0, 2] } ] },
          { "name": "Waypoint 1", "position": [2, 0, 0] } ] },
      { "name": "Home_invert",
        "components": [ { "type": "PathMaker.StraightWaypointMaker", "pathDetail": 2 } ],
        "children": [ { "name": "a", "position": [0, 0, 0] },
                      { "name": "b", "position": [2, 0, 0] } ] } ] } })";

TEST_F(PathMakerTest, AMarkerLayoutBecomesAStoredPathAndLeavesTheSceneAsItWas) {
    const std::filesystem::path file = WriteLayout("Hover.json", Layout);
    ph::Result<std::filesystem::path> written = PathMaker::PathLayout::Write(file, JsonsFolder());
    ASSERT_TRUE(written.Ok()) << written.Error();
    EXPECT_EQ(*written, JsonsFolder() / "Hover.txt");
    // The nodes built from the layout and the group's registration exist only during the call.
    EXPECT_EQ(Scene().RootCount(), 0u);
    EXPECT_TRUE(Utils::PathGroups().empty());

    const auto path = PathLoader::Load("Hover");
    ASSERT_NE(path, nullptr);
    // 9 curve points, the end again, then the straight part backwards (3 points and
    // its end again, reversed).
    ASSERT_EQ(path->waypoints.size(), 14u);
    // Index 9 is the curve's added end. The straight part, sampled as 0, 1, 2, 2 along x, fills 10
    // to 13 in reverse, so 10 and 11 are both at 2, 12 is at 1 and 13 is back at the start.
    EXPECT_EQ(path->waypoints[9].pos, ph::Vec3(2, 0, 0));
    EXPECT_EQ(path->waypoints[11].pos, ph::Vec3(2, 0, 0));
    EXPECT_EQ(path->waypoints[12].pos, ph::Vec3(1, 0, 0));
    EXPECT_EQ(path->endpoint, ph::Vec3(0, 0, 0)) << "a closed loop";
    EXPECT_EQ(path->targetPoint, ph::Vec3(0, 0, 3));
    EXPECT_FLOAT_EQ(path->waypoints.back().progress, 1);
}

TEST_F(PathMakerTest, BadLayoutsAreRefusedNamingTheFile) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each layout gets one step further than a plain reading error: text that does not parse, a
    // root without a group, two markers on one spot, a single marker, and a pathDetail of 0, which
    // leaves no step to sample with. For the first, only the file name in the message is checked.
    const Case cases[] = {
        {"{ not json", "Bad.json"},
        {R"({"name":"x","root":{"name":"NoGroup"}})", "carries no PathMaker.PathGroup"},
        {R"({"name":"x","root":{"name":"Dot","components":[{"type":"PathMaker.PathGroup"}],
            "children":[{"name":"m","components":[{"type":"PathMaker.StraightWaypointMaker"}],
            "children":[{"name":"a","position":[1,0,1]},{"name":"b","position":[1,0,1]}]}]}})",
         "no length"},
        {R"({"name":"x","root":{"name":"One","components":[{"type":"PathMaker.PathGroup"}],
            "children":[{"name":"m","components":[{"type":"PathMaker.StraightWaypointMaker"}],
            "children":[{"name":"a"}]}]}})",
         "2 markers or more"},
        {R"({"name":"x","root":{"name":"Zero","components":[{"type":"PathMaker.PathGroup"}],
            "children":[{"name":"m","components":[{"type":"PathMaker.StraightWaypointMaker",
            "pathDetail":0}],"children":[{"name":"a"},{"name":"b","position":[1,0,0]}]}]}})",
         "pathDetail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::filesystem::path file = WriteLayout("Bad.json", c.text);
        ph::Result<std::filesystem::path> written =
            PathMaker::PathLayout::Write(file, JsonsFolder());
        ASSERT_FALSE(written.Ok());
        EXPECT_THAT(written.Error(), HasSubstr("Bad.json"));
        EXPECT_THAT(written.Error(), HasSubstr(c.fault));
        // A refusal has to clear up as well, or nodes of one bad layout would still be there for
        // the next.
        EXPECT_EQ(Scene().RootCount(), 0u);
    }
    // Not even the folder is made, so the refusals come before anything touches the output.
    EXPECT_FALSE(std::filesystem::exists(JsonsFolder()));
    EXPECT_FALSE(PathMaker::PathLayout::Write(Dir() / "Missing.json", JsonsFolder()).Ok());
}

}  // namespace
