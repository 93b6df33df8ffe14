// What a level starts from: the play area fitted between the HUD's bands on
// screens of every shape (so no item can come to rest where the HUD covers
// it), and, in a run with a fixed seed, the same heap for the same level
// however many frames and random draws came before it.
#include <cstdint>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"
#include "game/core/Item.h"
#include "game/core/Terrain.h"

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
    // How far the host's display notch moves the window layers down.
    int notch;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height;
}

class PlayAreaFit : public FlowFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    bool Boots() const override { return true; }
    void TearDown() override {
        FlowFixture::TearDown();
        ph::Screen::SetSize(1080, 1920);
    }

    // The play area on the screen, in pixels (origin bottom-left).
    static ph::Rect PlayAreaOnScreen(const Terrain& terrain) {
        const ph::Camera* camera = ph::Camera::Main();
        const ph::Rect& area = terrain.BorderRect;
        const ph::Vec3 origin = terrain.GetNode()->Position();
        const ph::Vec3 low = camera->WorldToScreenPoint(
            origin + ph::Vec3(area.x - area.width / 2, 0, area.y - area.height / 2));
        const ph::Vec3 high = camera->WorldToScreenPoint(
            origin + ph::Vec3(area.x + area.width / 2, 0, area.y + area.height / 2));
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    static bool Overlap(const ph::Rect& a, const ph::Rect& b, float slack) {
        return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width &&
               a.y + slack < b.y + b.height && b.y + slack < a.y + a.height;
    }

    // Every shown part of the HUD that takes presses, with its screen rectangle.
    static void CollectTargets(ph::Node* node, std::vector<std::pair<std::string, ph::Rect>>& out) {
        if (!node->ActiveInHierarchy()) return;
        if (const auto* graphic = node->GetComponent<ph::Graphic>();
            graphic && graphic->RaycastTarget() && graphic->IsActiveAndEnabled())
            if (const auto* rect = node->GetComponent<ph::RectTransform>())
                out.emplace_back(node->Name(), rect->ScreenRect());
        for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectTargets(node->Child(i), out);
    }
};

TEST_P(PlayAreaFit, NoPartOfTheHudCoversThePlayArea) {
    const ScreenCase& screen = GetParam();
    ph::Screen::SetSize(screen.width, screen.height);
    auto built = GameSceneSetup::Build({.boot = false});
    ASSERT_TRUE(built) << built.Error();
    controller = GameController::Instance();
    ui = UIManager::Instance();
    ASSERT_TRUE(RunUntil(GameSceneSetup::WindowsReady, 600));
    if (screen.notch > 0) {
        // As the boot does on a phone with a notch, before the scene is fitted.
        ui->AdjustOffsetMax(static_cast<float>(-screen.notch));
        controller->terrain->GameInit();
    }
    StartLevel(3);
    Frames(2);

    const Terrain& terrain = *controller->terrain;
    const ph::Rect area = PlayAreaOnScreen(terrain);
    // The play area spans the screen's width, as the walls stand just outside it.
    EXPECT_NEAR(area.x, 0, 1);
    EXPECT_NEAR(area.width, static_cast<float>(screen.width), 1);

    ph::Node* topBar = Hud()->GetNode()->Find("TopBar");
    ASSERT_NE(topBar, nullptr);
    const ph::Rect bar = topBar->GetComponent<ph::RectTransform>()->ScreenRect();
    EXPECT_NEAR(area.y + area.height, bar.y, 1) << "the play area ends at the top bar";

    std::vector<std::pair<std::string, ph::Rect>> targets;
    CollectTargets(Hud()->GetNode(), targets);
    EXPECT_FALSE(targets.empty());
    for (const auto& [name, rect] : targets)
        EXPECT_FALSE(Overlap(rect, area, 1)) << name << " lies over the play area";
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayAreaFit,
                         ::testing::Values(ScreenCase{"Reference", 1080, 1920, 0},
                                           ScreenCase{"Tall", 1080, 2400, 0},
                                           ScreenCase{"Wide", 1536, 2048, 0},
                                           ScreenCase{"Notched", 1080, 2400, 90}),
                         [](const auto& test) { return std::string(test.param.name); });

class SeededLevel : public FlowFixture {
protected:
    struct Heap {
        std::vector<std::int32_t> ids;
        std::vector<ph::Vec3> places;
    };
    // Starts `level` as the first level of a run (the tables loaded anew)
    // after `draws` draws from the shared generator and as many fresh
    // generators (what a slower loading would take), lets the heap settle,
    // and goes home again.
    Heap Play(int level, int draws) {
        GameData::Reset();
        for (int i = 0; i < draws; ++i) {
            ph::Random::Value();
            ph::RandomGenerator::FromClock();
        }
        Heap heap;
        StartLevel(level);
        Frames(Seconds(3));
        heap.ids = controller->itemManager->createItemIds;
        for (const Item* item : controller->itemManager->items)
            heap.places.push_back(item->CachedNode()->Position());
        GoHome();
        return heap;
    }
};

TEST_F(SeededLevel, TheSameSeedDropsTheSameHeapWhateverCameBefore) {
    ph::Random::Seed(20261223);
    const Heap first = Play(5, 3);
    ph::Random::Seed(20261223);
    Frames(17);
    const Heap again = Play(5, 250);
    ASSERT_FALSE(first.ids.empty());
    EXPECT_EQ(first.ids, again.ids);
    ASSERT_EQ(first.places.size(), again.places.size());
    for (std::size_t i = 0; i < first.places.size(); ++i) {
        EXPECT_NEAR(first.places[i].x, again.places[i].x, 1e-4f) << "item " << i;
        EXPECT_NEAR(first.places[i].z, again.places[i].z, 1e-4f) << "item " << i;
    }

    // Another level has a heap of its own.
    ph::Random::Seed(20261223);
    const Heap other = Play(6, 3);
    EXPECT_NE(other.ids, first.ids);
}

}  // namespace
