// What canvases put into a 2D draw list, headless: hierarchy and canvas
// order, batching of elements that share a texture (and the order kept where
// they overlap), clipping and culling by masks, group alpha, and the
// geometry of sliced and radially filled images.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawList2D.h"
#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

class UiBatchingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        atlasA_ = AtlasTexture("a");
        atlasB_ = AtlasTexture("b");
    }
    UiImage* Sprite(const std::shared_ptr<Texture>& atlas, Vec2 at, Vec2 size = {100, 100},
                    Node* parent = nullptr) {
        UiImage* img = ImageBox("img", parent ? parent : canvas_->GetNode(), at, size);
        img->SetSprite(ph::Sprite::Create("s", atlas, {0, 0, 32, 32}));
        return img;
    }
    DrawList2D Draw() {
        DrawList2D list;
        Frame();
        stats_ = UiSystem::Instance().BuildDrawList(list);
        return list;
    }
    Canvas* canvas_ = nullptr;
    std::shared_ptr<Texture> atlasA_, atlasB_;
    UiStats stats_;
};

TEST_F(UiBatchingTest, ElementsSharingATextureBatchWhereNothingOverlaps) {
    // A grid alternating two atlases, nothing overlapping: one draw each.
    for (int i = 0; i < 20; ++i)
        Sprite(i % 2 ? atlasB_ : atlasA_, {-400 + (i % 5) * 200.0f, -400 + (i / 5) * 200.0f});
    const DrawList2D list = Draw();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].texture, atlasA_);
    EXPECT_EQ(list.Commands()[0].indexCount, 10u * 6);
    EXPECT_EQ(stats_.graphics, 20u);
    EXPECT_EQ(stats_.drawCalls, 2u);
}

TEST_F(UiBatchingTest, OverlappingElementsKeepTheirOrder) {
    // a1 under b, b under a2: a2 must not join a1's draw.
    Sprite(atlasA_, {0, 0});
    Sprite(atlasB_, {50, 0});
    Sprite(atlasA_, {100, 0});
    // A far away a3 may join the first draw.
    Sprite(atlasA_, {0, 600});
    const DrawList2D list = Draw();
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].texture, atlasA_);
    EXPECT_EQ(list.Commands()[0].indexCount, 12u) << "a1 and a3";
    EXPECT_EQ(list.Commands()[1].texture, atlasB_);
    EXPECT_EQ(list.Commands()[2].texture, atlasA_);
}

TEST_F(UiBatchingTest, CanvasesDrawBySortingOrderAndGroupsFade) {
    Canvas* top = MakeCanvas("Top", 10);
    top->GetNode()->SetAsFirstSibling();
    Sprite(atlasB_, {0, 0}, {100, 100}, top->GetNode());
    UiImage* below = Sprite(atlasA_, {0, 0});
    below->SetColor({1, 1, 1, 0.8f});
    canvas_->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const DrawList2D list = Draw();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].texture, atlasA_) << "sorting order 0 first";
    EXPECT_EQ(list.Commands()[1].texture, atlasB_);
    EXPECT_EQ(list.Vertices()[0].color.a, 102) << "0.8 x 0.5 of 255";
    EXPECT_EQ(list.Vertices()[4].color.a, 255);
    // A group at alpha 0 draws nothing below it.
    canvas_->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_EQ(Draw().Commands().size(), 1u);
}

TEST_F(UiBatchingTest, SwitchedOffPartsLeaveTheDrawingAndComeBack) {
    UiImage* img = Sprite(atlasA_, {0, 0});
    auto* group = img->GetNode()->AddComponent<CanvasGroup>();
    EXPECT_EQ(Draw().Commands().size(), 1u);
    img->GetNode()->SetActive(false);
    EXPECT_EQ(Draw().Commands().size(), 0u);
    img->GetNode()->SetActive(true);
    EXPECT_EQ(Draw().Commands().size(), 1u);
    img->SetEnabled(false);
    EXPECT_EQ(Draw().Commands().size(), 0u);
    img->SetEnabled(true);
    group->SetAlpha(0);
    EXPECT_EQ(Draw().Commands().size(), 0u);
    group->SetEnabled(false);
    EXPECT_EQ(Draw().Commands().size(), 1u) << "a switched-off group fades nothing";
    Engine::GetScene().Destroy(img->GetNode());
    EXPECT_EQ(Draw().Commands().size(), 0u);
}

TEST_F(UiBatchingTest, ANestedCanvasThatSortsOnItsOwnDrawsInItsOrder) {
    // The popup layer is a canvas inside the UI canvas with its own order;
    // a later root canvas of order 5 goes between it (10) and the rest (0).
    RectTransform* layer = Box("UIPopup", canvas_->GetNode(), {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* nested = layer->GetNode()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    Sprite(atlasB_, {0, 0}, {100, 100}, layer->GetNode());
    Sprite(atlasA_, {0, 0});
    Canvas* middle = MakeCanvas("Middle", 5);
    auto third = AtlasTexture("c");
    Sprite(third, {0, 0}, {100, 100}, middle->GetNode());
    const DrawList2D list = Draw();
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].texture, atlasA_);
    EXPECT_EQ(list.Commands()[1].texture, third);
    EXPECT_EQ(list.Commands()[2].texture, atlasB_);
    // The pointer hits the top of that order too.
    const Vec2 centre{540, 960};
    EXPECT_EQ(InputDispatcher::Raycast(centre)->GetNode()->Parent(), layer->GetNode());
}

TEST_F(UiBatchingTest, AMaskClipsAndCullsItsContent) {
    RectTransform* area = Box("Scroll", canvas_->GetNode(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    area->GetNode()->AddComponent<RectMask2D>();
    Sprite(atlasA_, {0, 100}, {100, 100}, area->GetNode());   // inside
    Sprite(atlasA_, {0, 150}, {100, 100}, area->GetNode());   // half out
    Sprite(atlasA_, {0, 1000}, {100, 100}, area->GetNode());  // scrolled away
    Sprite(atlasA_, {0, -600});                               // outside the mask
    const DrawList2D list = Draw();
    ASSERT_EQ(list.Commands().size(), 2u);
    const auto& clipped = *std::find_if(list.Commands().begin(), list.Commands().end(),
                                        [](const auto& c) { return c.clipped; });
    EXPECT_EQ(clipped.indexCount, 12u) << "the scrolled-away one is culled";
    EXPECT_EQ(clipped.clip, area->ScreenRect());
    EXPECT_EQ(stats_.culled, 1u);
}

TEST_F(UiBatchingTest, SlicedImagesKeepTheirCorners) {
    auto sprite = ph::Sprite::Create("panel", atlasA_, {0, 0, 64, 64});
    sprite->SetBorder({16, 16, 16, 16});
    UiImage* img = ImageBox("panel", canvas_->GetNode(), {0, 0}, {400, 200});
    img->SetSprite(sprite);
    img->SetImageType(ImageType::Sliced);
    UiMesh m;
    img->PopulateMesh(m, {1, 1, 1, 1});
    ASSERT_EQ(m.vertices.size(), 9u * 4);
    // The bottom-left quad is the border's size, on the sprite's corner.
    EXPECT_EQ(m.vertices[0].position, Vec2(-200, -100));
    EXPECT_EQ(m.vertices[2].position, Vec2(-184, -84));
    EXPECT_NEAR(m.vertices[2].uv.x, 16.0f / 64, 1e-6f);
    img->SetFillCenter(false);
    m.Clear();
    img->PopulateMesh(m, {1, 1, 1, 1});
    EXPECT_EQ(m.vertices.size(), 8u * 4);
}

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    // Where the filled part lies, as signs of x and y from the centre that
    // every vertex keeps (0: either).
    int sx, sy;
    std::size_t triangles;
};

TEST_F(UiBatchingTest, RadialFillSweepsFromItsOrigin) {
    const RadialCase cases[] = {
        {0.25f, 2, true, +1, +1, 2},   // top, clockwise: the upper-right quarter
        {0.25f, 2, false, -1, +1, 2},  // top, counter-clockwise: upper-left
        {0.5f, 0, true, -1, 0, 3},     // bottom, clockwise: the left half
        {0.5f, 1, false, 0, +1, 3},    // right, counter-clockwise: the upper half
        {0.1f, 2, true, +1, +1, 1},    // short of the corner
    };
    UiImage* clock = ImageBox("imgMultiProgress", canvas_->GetNode(), {0, 0}, {200, 100});
    clock->SetImageType(ImageType::Filled);
    clock->SetFillMethod(FillMethod::Radial360);
    for (const RadialCase& c : cases) {
        clock->SetFillAmount(c.amount);
        clock->SetFillOrigin(c.origin);
        clock->SetFillClockwise(c.clockwise);
        UiMesh m;
        clock->PopulateMesh(m, {1, 1, 1, 1});
        EXPECT_EQ(m.indices.size(), c.triangles * 3) << c.amount << " from " << c.origin;
        for (const UiVertex& v : m.vertices) {
            if (c.sx) {
                EXPECT_GE(v.position.x * static_cast<float>(c.sx), -1e-3f);
            }
            if (c.sy) {
                EXPECT_GE(v.position.y * static_cast<float>(c.sy), -1e-3f);
            }
            EXPECT_LE(std::abs(v.position.x), 100 + 1e-3f);
            EXPECT_LE(std::abs(v.position.y), 50 + 1e-3f);
        }
    }
    clock->SetFillAmount(0);
    UiMesh none;
    clock->PopulateMesh(none, {1, 1, 1, 1});
    EXPECT_TRUE(none.Empty());
    clock->SetFillAmount(1);
    UiMesh full;
    clock->PopulateMesh(full, {1, 1, 1, 1});
    EXPECT_EQ(full.indices.size(), 6u);
}

TEST_F(UiBatchingTest, AHudFitsInAFewDraws) {
    // Panels and icons from one atlas, texts, a radial clock and a slider.
    if (!UiAssets::DefaultFont()) GTEST_SKIP() << "the game's font is not installed";
    Sprite(atlasA_, {0, 860}, {1080, 200});  // top bar
    for (int i = 0; i < 6; ++i) Sprite(atlasA_, {-450 + i * 180.0f, 860}, {90, 90});
    for (int i = 0; i < 6; ++i) {
        RectTransform* rt =
            Box("txt", canvas_->GetNode(), {0.5f, 0.5f}, {-450 + i * 180.0f, 790}, {150, 40});
        rt->GetNode()->AddComponent<Text>()->SetText(std::to_string(i * 7));
    }
    UiImage* clock = Sprite(atlasA_, {0, 600}, {120, 120});
    clock->SetImageType(ImageType::Filled);
    clock->SetFillAmount(0.3f);
    Sprite(atlasA_, {0, 500}, {600, 30});     // slider background
    Sprite(atlasA_, {-150, 500}, {300, 30});  // its fill
    for (int i = 0; i < 14; ++i)
        Sprite(atlasA_, {-420 + (i % 7) * 140.0f, -860 + (i / 7) * 120.0f}, {100, 100});
    const DrawList2D list = Draw();
    EXPECT_LE(list.Commands().size(), 3u);
    EXPECT_EQ(stats_.graphics, 30u);
}

}  // namespace
}  // namespace ph::testing
