// The play scene as shipped: the terrain fitted to the screen, the level-1
// tutorial with its hand, the merge burst, and the bag's hover paths.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Boom.h"
#include "game/core/Pipe.h"
#include "game/core/path/PathMove.h"
#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {

using SceneTest = PlayTest;

TEST_F(SceneTest, TheTutorialLaysItsItemsOnTheMarksAndTheHandPointsAtTheResultArea) {
    StartLevel(1);
    ASSERT_EQ(manager->items.size(), std::size(ItemManager::guideIds));
    for (std::size_t i = 0; i < manager->items.size(); ++i) {
        EXPECT_EQ(manager->items[i]->Id(), ItemManager::guideIds[i]);
        // The marks are children of the guide content in the order of guideIds, so one index
        // serves the item, its id and its mark.
        const ph::Vec3 mark = manager->guideContent->Child(i)->Position();
        EXPECT_NEAR(glm::distance(manager->items[i]->tr->Position(), mark), 0, 1e-4f);
    }
    // No bag: the items are in play at once and the result area takes them.
    EXPECT_FALSE(manager->isDropping);
    EXPECT_FALSE(manager->bag->GetNode()->ActiveSelf());
    EXPECT_TRUE(terrain->resultBorderCollider->IsTrigger());

    ph::Node* hand = manager->gaHand;
    ASSERT_TRUE(hand->ActiveInHierarchy());
    const ph::Vec3 sixth = manager->guideContent->Child(5)->Position();
    // The hand slides at its own height: the target takes only x and z from the guide point and
    // keeps this y. It is read before any frame runs.
    const float height = hand->Position().y;
    EXPECT_NEAR(hand->Position().x, sixth.x, 1e-4f);
    EXPECT_NEAR(hand->Position().z, sixth.z, 1e-4f);
    const ph::Vec3 guide = terrain->trGuidePoint->Position();
    EXPECT_NEAR(glm::distance(manager->targetPos, ph::Vec3(guide.x, height, guide.z)), 0, 1e-4f);

    // Just before the end of its 2 s move it is nearly there; then it starts over.
    Frames(Seconds(1.95f));
    EXPECT_LT(glm::distance(hand->Position(), manager->targetPos), 0.05f);
    // This brings the total to 2.05 s, just past the 2 s move, so the hand must be back near its
    // start, more than one unit from the target.
    Frames(Seconds(0.1f));
    EXPECT_GT(glm::distance(hand->Position(), manager->targetPos), 1.0f);

    // The first item into the result area puts the hand away.
    Frames(Seconds(1));
    DragIntoResult(InPlay(2));
    EXPECT_FALSE(hand->ActiveInHierarchy());
}

TEST_F(SceneTest, LaterLevelsShowNoHand) {
    StartDroppedLevel(2);
    EXPECT_FALSE(manager->gaHand->ActiveInHierarchy());
}

// One screen and the height it has once its width is scaled to 1080: 1080 * 1560 / 720 = 2340 for
// the taller phone.
struct FitCase {
    int screenWidth, screenHeight;
    float logicalHeight;  // the width is 1080 on these portrait screens
};

class TerrainFit : public PlayTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The screen size is static and outlives the fixture, so the reference size is put back for
    // the tests that follow.
    void TearDown() override {
        ph::Screen::SetSize(1080, 1920);
        PlayTest::TearDown();
    }
};

TEST_P(TerrainFit, ThePlayAreaIsTheScreenLessItsTwoBands) {
    const FitCase c = GetParam();
    // Size, then UI resolution, then terrain: GameInit comes last so that the fit is made for the
    // new screen.
    ph::Screen::SetSize(c.screenWidth, c.screenHeight);
    ui->UpdateResolution();
    terrain->GameInit();
    const float H = c.logicalHeight;
    // spaceTop 300 and spaceMiddle 500 in the scene.
    EXPECT_NEAR(camera->OrthographicSize(), H / 200, 1e-3f);
    EXPECT_NEAR(terrain->BorderRect.width, 10.8f, 1e-4f);
    EXPECT_NEAR(terrain->BorderRect.height, (H - 800) / 100, 1e-3f);
    // y is the centre of the area. For 1920 the view ends at 9.6 and the top band takes 3, so the
    // upper edge is 6.6; with a height of 11.2 the centre is 6.6 - 5.6 = 1. It stays 1 on every
    // screen because the bands are fixed.
    EXPECT_NEAR(terrain->BorderRect.y, 1.0f, 1e-4f);
    EXPECT_NEAR(terrain->trResult->LocalPosition().z, (251 - H / 2) / 100, 1e-3f);
    EXPECT_FALSE(terrain->GetNode()->ActiveSelf());
    // The walls close the play area just outside it, the opening as wide as set.
    const ph::Rect r = terrain->BorderRect;
    // Wall positions are centres, half a unit beyond the edge: -5.4 - 0.5 = -5.9 for the left
    // wall.
    EXPECT_NEAR(terrain->trLeft->LocalPosition().x, -r.width / 2 - 0.5f, 1e-4f);
    EXPECT_NEAR(terrain->trTop->LocalPosition().z, r.y + r.height / 2 + 0.5f, 1e-3f);
    // Each border piece is placed by its centre, so its inner edge lies half its scale nearer the
    // opening.
    const float gapLeft =
        terrain->trBorderLeft->LocalPosition().x + terrain->trBorderLeft->LocalScale().x / 2;
    const float gapRight =
        terrain->trBorderRight->LocalPosition().x - terrain->trBorderRight->LocalScale().x / 2;
    EXPECT_NEAR(gapRight - gapLeft, 3.38f, 1e-4f);
    // The outer edge of the left piece must meet the side of the play area, at -5.4, or a gap
    // would remain beside it.
    EXPECT_NEAR(
        terrain->trBorderLeft->LocalPosition().x - terrain->trBorderLeft->LocalScale().x / 2,
        -r.width / 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, TerrainFit,
                         ::testing::Values(FitCase{1080, 1920,
                                                   1920},  // the reference, 9.6 and -7.09
                                           FitCase{720, 1560, 2340},   // a taller phone
                                           FitCase{540, 960, 1920}));  // same shape, fewer pixels

TEST_F(SceneTest, TheBurstShowsItsImagesAndRemovesItselfAfterThem) {
    StartLevel(1);
    ASSERT_TRUE(manager->gaBoomAni.has_value());
    auto made = manager->gaBoomAni->Instantiate(terrain->trResult);
    ASSERT_TRUE(made.Ok()) << made.Error();
    ph::Node* boom = *made;
    Boom* burst = boom->GetComponent<Boom>();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->sprites.size(), 6u);
    EXPECT_FLOAT_EQ(burst->interval, 0.05f);
    // The burst lives under the result area: find it there frame by frame.
    auto alive = [this] {
        // The search goes through the parent's children instead of the burst pointer, which
        // dangles once the burst has removed itself.
        for (std::size_t i = 0; i < terrain->trResult->ChildCount(); ++i)
            if (terrain->trResult->Child(i)->GetComponent<Boom>()) return true;
        return false;
    };
    int frames = 0;
    std::set<const ph::Sprite*> shown;
    // The limit of 120 frames ends the loop if the burst never goes; the duration check below then
    // fails with 2 s.
    while (alive() && frames < 120) {
        ph::Engine::Frame();
        ++frames;
        // The frame just run may have removed the burst, so alive() is asked again before the
        // pointer is read.
        if (alive() && burst->spriteRenderer)
            shown.insert(burst->spriteRenderer->GetSprite().get());
    }
    EXPECT_EQ(shown.size(), 6u);
    // Six images of 0.05 s make 0.3 s, or 18 frames at 60 per second; the tolerance admits 16 to
    // 20.
    EXPECT_NEAR(static_cast<float>(frames) / 60, 0.3f, 0.04f);
}

TEST_F(SceneTest, TheBagChoosesItsHoverPathAnewEachTimeItFliesIn) {
    Bag* bag = manager->bag;
    std::set<std::string> chosen;
    // Sixteen flights must show at least three of the four path names, so a choice that sticks to
    // one path fails.
    for (int flight = 0; flight < 16; ++flight) {
        bag->MoveIn(nullptr, nullptr);
        ASSERT_TRUE(
            RunUntil([bag] { return bag->pathMove->pathInfo != nullptr && bag->pathMove->canMove; },
                     Seconds(2)));
        chosen.insert(bag->pathMove->pathInfo->name);
        bag->MoveOut();
        ASSERT_TRUE(RunUntil([bag] { return !bag->GetNode()->ActiveSelf(); }, Seconds(2)));
        // Cleared so that the wait in the next round cannot be satisfied by the path of this
        // flight.
        bag->pathMove->pathInfo = nullptr;
    }
    EXPECT_GE(chosen.size(), 3u);
    for (const std::string& name : chosen)
        EXPECT_TRUE(name == "BagMove01" || name == "BagMove02" || name == "BagMove03" ||
                    name == "BagMove04")
            << name;
}

TEST_F(SceneTest, ThePipeShowsItsPiecesOnlyDuringAGame) {
    ph::Scene& scene = ph::Engine::GetScene();
    Pipe* pipe = scene.CreateNode("Pipe")->AddComponent<Pipe>();
    ph::Node* pieces[6];
    const char* names[6] = {"Bottom", "Top", "Left", "Right", "Upwards", "Backwards"};
    for (int i = 0; i < 6; ++i) pieces[i] = scene.CreateNode(names[i], pipe->GetNode());
    pipe->gaBottom = pieces[0];
    pipe->gaTop = pieces[1];
    pipe->gaLeft = pieces[2];
    pipe->gaRight = pieces[3];
    pipe->gaUpwards = pieces[4];
    pipe->gaBackwards = pieces[5];
    // One digit per piece in the order of the names above: "000001" means only Backwards is
    // active, "011111" all but Bottom.
    auto shown = [&] {
        std::string s;
        for (ph::Node* n : pieces) s += n->ActiveSelf() ? '1' : '0';
        return s;
    };
    pipe->GameInit();
    EXPECT_EQ(shown(), "000001");
    pipe->GameStart();
    EXPECT_EQ(shown(), "011111");
    pipe->GameIdle();
    EXPECT_EQ(shown(), "000001");
}

}  // namespace
}  // namespace play_test
