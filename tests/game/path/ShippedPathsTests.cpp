// The four hover paths of the bag as the content build writes them: each
// marker layout builds, the data folder holds what the layouts make, and each
// route is a closed loop over the play area, so a looping bag stays put.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/path/PathMove.h"
#include "game/tools/path/PathLayout.h"
#include "tests/game/path/PathFixture.h"

namespace {

class ShippedPathsTest : public PathTest {
protected:
    void SetUp() override {
        PathTest::SetUp();
        ResourceManager::SetResourcesRoot(std::filesystem::path(PAIRHEAP_BUILD_DATA_DIR) /
                                          "resources");
    }
};

const char* const BagPaths[] = {"BagMove01", "BagMove02", "BagMove03", "BagMove04"};

TEST_F(ShippedPathsTest, EveryBagPathIsInTheDataFolderAsItsLayoutMakesIt) {
    for (const char* name : BagPaths) {
        SCOPED_TRACE(name);
        const std::filesystem::path layout =
            std::filesystem::path(PAIRHEAP_CONTENT_DIR) / "paths" / (std::string(name) + ".json");
        ph::Result<PathInfo> built = PathMaker::PathLayout::Build(layout);
        ASSERT_TRUE(built.Ok()) << built.Error();
        EXPECT_EQ(built->name, name);

        const auto stored = PathLoader::Load(name);
        ASSERT_NE(stored, nullptr) << "the content build has not written it";
        EXPECT_EQ(*stored, *built) << "the data folder is older than content/paths";
    }
}

TEST_F(ShippedPathsTest, EveryBagPathIsAClosedLoopOverThePlayAreaAimedTheSameWay) {
    for (const char* name : BagPaths) {
        SCOPED_TRACE(name);
        const auto path = PathLoader::Load(name);
        ASSERT_NE(path, nullptr);
        // The bag's target sits 3 units up-screen of where it starts hovering,
        // so every route is flown as laid out.
        EXPECT_EQ(path->targetPoint, ph::Vec3(0, 0, 3));
        EXPECT_LT(glm::length(path->endpoint), 1e-3f) << "a lap ends where it began";
        // At speed 10 a lap takes two to three and a half seconds.
        EXPECT_GT(path->totalDist, 20.0f);
        EXPECT_LT(path->totalDist, 35.0f);
        float reachX = 0, reachZ = 0;
        for (const Waypoint& w : path->waypoints) {
            EXPECT_EQ(w.pos.y, 0.0f);
            reachX = std::max(reachX, std::fabs(w.pos.x));
            reachZ = std::max(reachZ, std::fabs(w.pos.z));
        }
        // Within the play area (10.8 wide) around the middle, and using it.
        EXPECT_LE(reachX, 4.0f);
        EXPECT_LE(reachZ, 4.0f);
        EXPECT_GE(std::max(reachX, reachZ), 3.0f);
    }
}

TEST_F(ShippedPathsTest, ALoopingBagComesBackToItsStartLapAfterLap) {
    for (const char* name : BagPaths) {
        SCOPED_TRACE(name);
        ph::Node* bag = ph::Engine::GetScene().CreateNode("Bag");
        bag->SetPosition({0, 4, 1});
        ph::Node* target = ph::Engine::GetScene().CreateNode("trTarget", bag);
        target->SetLocalPosition({0, 0, 3});
        auto* move = bag->AddComponent<PathMove>();
        int laps = 0;
        move->Move([&] { ++laps; }, target->Position(), name, 10, 0, false, true);
        EXPECT_FLOAT_EQ(move->distanceRate, 1);
        float farthest = 0;
        FramesUntil(
            [&] {
                farthest = std::max(farthest, glm::distance(bag->Position(), {0, 4, 1}));
                return laps == 3;
            },
            64 * 20);
        ASSERT_EQ(laps, 3);
        EXPECT_LT(glm::distance(bag->Position(), {0, 4, 1}), 1e-3f);
        EXPECT_GT(farthest, 2.5f);
        ph::Engine::GetScene().DestroyImmediate(bag);
    }
}

}  // namespace
