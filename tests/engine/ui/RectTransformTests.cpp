// Rectangles: anchors, pivot and offsets placing a box in its parent, the
// node position they derive (and adopt back from a tween), the screen
// scaler's examples, and the conversions between screen points and
// rectangles on overlay and camera canvases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

// Places boxes on a canvas and compares where they land with positions worked out by hand, to
// within 0.01 on each axis. Tests built on PixelCanvas count in screen pixels, while the rest keep
// the scaler that MakeCanvas provides. Screen y grows upwards, so a box's bottom edge has the
// smaller y. Setters on a rectangle show in the next read, but a new screen size, a node moved
// directly or a layout group is followed by Frame() or a forced rebuild before anything is
// checked.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

class UiRectTransformTest : public UiTest {
protected:
    // A canvas of exactly the screen in pixels: 1000 x 800, scale 1.
    Canvas* PixelCanvas() {
        // The size is set first and Frame() runs last, so that the canvas already measures 1000 x
        // 800 at scale 1 when a test places its boxes.
        Screen::SetSize(1000, 800);
        Canvas* c = MakeCanvas();
        c->GetComponent<CanvasScaler>()->SetUiScaleMode(ScaleMode::ConstantPixelSize);
        Frame();
        return c;
    }
};

struct PlacementCase {
    const char* name;
    // These five are the inputs; the two corners below are the expected result.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 bottomLeft, topRight;  // screen pixels on a 1000 x 800 canvas
};

TEST_F(UiRectTransformTest, AnchorsPivotAndOffsetsPlaceTheBox) {
    // A worked case, "stretched column moved": the anchors at 0.25 and 0.75 of 1000 give 250 to
    // 750, a zero size delta keeps that width, and the shift of 30 makes it 280 to 780. In
    // "stretched with a margin" the size delta is negative, so the box is 1000 - 20 = 980 wide and
    // centred, from 10 to 990.
    const PlacementCase cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {450, 375},
         {550, 425}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 730}, {990, 780}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20},
         {990, 780}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 700}, {1000, 800}},
        {"pivot at the left edge",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {0, 0},
         {200, 100},
         {500, 350},
         {700, 450}},
        {"stretched column moved",
         {0.25f, 0},
         {0.75f, 1},
         {0.5f, 0.5f},
         {30, 0},
         {0, 0},
         {280, 0},
         {780, 800}},
    };
    Canvas* canvas = PixelCanvas();
    for (const PlacementCase& c : cases) {
        RectTransform* rt = RectTransform::Create(c.name, canvas->GetNode());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // Corner 0 is the bottom-left and corner 2 the top-right. No Frame() comes between the
        // setters and this read, so the corners must already reflect them.
        const auto corners = rt->GetScreenCorners();
        ExpectNear(corners[0], c.bottomLeft, std::string(c.name) + ": bottom-left");
        ExpectNear(corners[2], c.topRight, std::string(c.name) + ": top-right");
        // The node sits at the pivot.
        const Vec2 pivotAt = c.bottomLeft + (c.topRight - c.bottomLeft) * c.pivot;
        // The expected point is the pivot's fraction of the box, axis by axis: for "top bar" (0,
        // 700) + (1000, 100) * (0.5, 1) = (500, 800). Node positions can be compared with pixels
        // because this canvas has scale 1.
        const Vec3 p = rt->GetNode()->Position();
        ExpectNear({p.x, p.y}, pivotAt, std::string(c.name) + ": node position");
        // Offsets are the same rectangle seen from the anchors.
        const Vec2 offsetMin = rt->OffsetMin(), offsetMax = rt->OffsetMax();
        // The twin gets its place from the offsets alone, with no size or anchored position set.
        // For "stretched with a margin" they are (10, 20) and (-10, -20), the distance of each
        // corner from its anchor. Anchors come first because the offsets are measured from them.
        RectTransform* twin =
            RectTransform::Create(std::string(c.name) + " twin", canvas->GetNode());
        twin->SetAnchors(c.anchorMin, c.anchorMax);
        twin->SetPivot(c.pivot);
        twin->SetOffsetMin(offsetMin);
        twin->SetOffsetMax(offsetMax);
        ExpectNear(twin->GetScreenCorners()[0], c.bottomLeft, std::string(c.name) + ": offsets");
        ExpectNear(twin->GetScreenCorners()[2], c.topRight, std::string(c.name) + ": offsets");
    }
}

TEST_F(UiRectTransformTest, ChildrenFollowTheScreenWhenItChanges) {
    Canvas* canvas = PixelCanvas();
    RectTransform* corner = Box("corner", canvas->GetNode(), {1, 1}, {-50, -50}, {100, 100});
    Frame();
    ExpectNear(CentreOf(*corner), {950, 750}, "before");
    // The box keeps its distance of 50 from the top-right corner, so its centre moves to 600 - 50
    // and 900 - 50.
    Screen::SetSize(600, 900);
    Frame();
    ExpectNear(CentreOf(*corner), {550, 850}, "after the resize");
}

TEST_F(UiRectTransformTest, ANodeMovedByATweenKeepsItsPlaceAndTheAnchoredPositionFollows) {
    Canvas* canvas = PixelCanvas();
    RectTransform* star = Box("star", canvas->GetNode(), {0, 0}, {100, 100}, {40, 40});
    Frame();
    star->GetNode()->SetPosition({300, 250, 0});  // what a world-space move does
    // The layout runs here and could pull the node back to (100, 100). It has to take the new
    // place over instead. With the anchor at the bottom-left and scale 1, the anchored position
    // then equals the node position.
    Frame();
    const Vec3 p = star->GetNode()->Position();
    ExpectNear({p.x, p.y}, {300, 250}, "node stays where it was moved");
    ExpectNear(star->AnchoredPosition(), {300, 250}, "anchored position adopts it");
    star->SetAnchoredPosition({10, 10});
    // Read without a frame in between: setting the anchored position moves the node at once.
    const Vec3 q = star->GetNode()->Position();
    ExpectNear({q.x, q.y}, {10, 10}, "and setting it moves the node again");
}

TEST_F(UiRectTransformTest, ARectangleAddedToAPlacedNodeKeepsItsPlace) {
    Canvas* canvas = PixelCanvas();
    Node* icon = Engine::GetScene().CreateNode("icon", canvas->GetNode());
    // Set before the image is added, because the test is about a rectangle arriving on a node that
    // already has a place. A rectangle starting from an anchored position of zero would drag the
    // icon to its anchor.
    icon->SetLocalPosition({120, -40, 0});
    icon->AddComponent<UiImage>();  // brings its rectangle
    Frame();
    const Vec3 p = icon->LocalPosition();
    ExpectNear({p.x, p.y}, {120, -40}, "kept");
    // Both numbers agree because the new rectangle's anchor coincides with the canvas node's own
    // origin, from which the local position is measured.
    ExpectNear(icon->GetComponent<RectTransform>()->AnchoredPosition(), {120, -40}, "adopted");
}

// --- the scaler -------------------------------------------------------------

struct ScalerCase {
    int width, height;
    // 0 follows the width, 1 the height, and values between blend the two.
    float match;
    float scale;
    Vec2 uiSize;
};

TEST_F(UiRectTransformTest, ScalerMatchesTheReferenceResolution) {
    // In the square case the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Halfway
    // between them is the geometric mean, sqrt(0.5625) = 0.75, not the average 0.78, and the UI
    // measures 1080 / 0.75 = 1440 each way. In the 1536 x 2048 case the scale is about 1.067,
    // which leaves 1536 / 1.067 = 1440 units of width.
    const ScalerCase cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {1080, 2400, 0, 1, {1080, 2400}},               // taller: width matched
        {1536, 2048, 1, 2048.0f / 1920, {1440, 1920}},  // wider: height matched
        {720, 1280, 0.5f, 720.0f / 1080, {1080, 1920}},
        {2160, 3840, 0, 2, {1080, 1920}},
        {1080,
         1080,
         0.5f,
         std::sqrt(1080.0f / 1920),
         {1080 / std::sqrt(1080.0f / 1920), 1080 / std::sqrt(1080.0f / 1920)}},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // Anchor and pivot are both the top-right corner with no offset, so this box's own corner must
    // meet the screen's at any scale.
    RectTransform* topRight = Box("topRight", canvas->GetNode(), {1, 1}, {0, 0}, {10, 10}, {1, 1});
    for (const ScalerCase& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The same canvas goes through all the cases, so each one also checks the change from the
        // one before. Size and match are both set before Frame() applies them.
        Screen::SetSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << what;
        ExpectNear(scaler->UiSize(), c.uiSize, what + ": UI size");
        ExpectNear(canvas->GetComponent<RectTransform>()->Size(), c.uiSize, what + ": canvas");
        // The corner element sits in the screen's corner whatever the scale.
        ExpectNear(topRight->GetScreenCorners()[2],
                   {static_cast<float>(c.width), static_cast<float>(c.height)}, what + ": corner");
    }
}

// --- conversions --------------------------------------------------------------

TEST_F(UiRectTransformTest, ScreenPointsAndRectanglesOnAnOverlayCanvas) {
    Canvas* canvas = PixelCanvas();
    RectTransform* button = Box("button", canvas->GetNode(), {0.5f, 0.5f}, {100, 0}, {200, 100});
    // The turn is about the pivot, here the centre at (500 + 100, 400). Local x then points up the
    // screen and local y to the left.
    button->GetNode()->SetLocalEulerAngles({0, 0, 90});  // turned a quarter
    struct Probe {
        Vec2 screen;
        bool inside;
        Vec2 local;
    };
    // Centre at (600, 400); turned, it spans 100 across and 200 up.
    const Probe probes[] = {
        {{600, 400}, true, {0, 0}},    {{600, 490}, true, {90, 0}},   {{640, 400}, true, {0, -40}},
        {{660, 400}, false, {0, -60}}, {{600, 510}, false, {110, 0}},
    };
    // The point (640, 400) lies 40 to the right of the centre, which is local (0, -40) and within
    // the half height of 50. At (660, 400) local y is -60, so it is outside although the unturned
    // box would contain it.
    for (const Probe& p : probes) {
        Vec2 local;
        // The conversion succeeds for points outside the rectangle too; whether a point is inside
        // is the separate question asked below.
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*button, p.screen, local));
        ExpectNear(local, p.local, "local point");
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*button, p.screen), p.inside)
            << p.screen.x << ", " << p.screen.y;
    }
}

TEST_F(UiRectTransformTest, ACameraCanvasLivesInTheCamerasWorldUnits) {
    // The UI camera: orthographic, 9.6 units half-height on 1080 x 1920, so a
    // canvas unit is 0.01 world units (100 per unit, as the scene counts).
    Node* camNode = Engine::GetScene().CreateNode("UICamera");
    camNode->SetPosition({0, 0, -10});
    auto* camera = camNode->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10);
    RectTransform* target = Box("target", canvas->GetNode(), {0.5f, 0.5f}, {300, -200}, {100, 100});
    RectTransform* from = Box("from", canvas->GetNode(), {0, 0}, {100, 100}, {50, 50});
    Frame();

    EXPECT_NEAR(canvas->GetNode()->LossyScale().x, 0.01f, 1e-5f);
    const Vec3 world = target->GetNode()->Position();
    // The offset (300, -200) is (3, -2) in world units. Comparing distances leaves out which way
    // the canvas faces; the screen check below covers mirroring.
    EXPECT_NEAR(glm::distance(world, canvas->GetNode()->Position()), std::hypot(3.0f, 2.0f), 1e-3f);
    // World to screen and back land on the element.
    const Vec2 screen = RectTransformUtility::WorldToScreenPoint(*target);
    // The canvas centre is at pixel (540, 960), so the pivot belongs at (840, 760). A mirrored x
    // would give 240.
    ExpectNear(screen, {540 + 300, 960 - 200}, "pivot on screen, not mirrored");
    ExpectNear(CentreOf(*target), screen, "the rectangle around it");
    const Rect r = target->ScreenRect();
    EXPECT_NEAR(r.width, 100, 0.05f);
    EXPECT_NEAR(r.height, 100, 0.05f);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*target, screen, local));
    ExpectNear(local, {0, 0}, "back to the element");
    // A point of one element seen from another (a flying icon's path).
    const Vec2 inTarget = RectTransformUtility::ConvertLocalPoint(*from, {0, 0}, *target);
    // Local (0, 0) of `from` is its pivot, at (100, 100) on the canvas. Seen from the target at
    // (840, 760) that is (-740, -660), in canvas units and not in world units.
    ExpectNear(inTarget, Vec2(100, 100) - Vec2(540 + 300, 960 - 200), "between elements");
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*target, screen));
}

TEST_F(UiRectTransformTest, ForcedRebuildSizesAFittedTextInTheSameFrame) {
    Canvas* canvas = MakeCanvas();
    RectTransform* tip = Box("tip", canvas->GetNode(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* fitter = tip->GetNode()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    fitter->SetVerticalFit(FitMode::PreferredSize);
    auto* text = tip->GetNode()->AddComponent<Text>();
    // Without wrapping the preferred width is that of the whole line; wrapped, the text could fit
    // itself to the box's starting width of 10.
    text->SetHorizontalOverflow(HorizontalWrap::Overflow);
    text->SetFontSize(40);
    text->SetText("Not enough coins");
    // This test never calls Frame(), so the sizes read below can come from the forced rebuild
    // alone.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*tip);
    const Vec2 one = tip->Size();
    // The bounds are loose because the exact size depends on the font's metrics.
    EXPECT_GT(one.x, 200);
    EXPECT_GT(one.y, 40);
    text->SetText("Not enough coins, watch a video?");
    LayoutRebuilder::ForceRebuildLayoutImmediate(*tip);
    // The new text has 32 characters against 16, so the width should about double. The factor 1.5
    // leaves room for narrower letters.
    EXPECT_GT(tip->Size().x, one.x * 1.5f);
}

TEST_F(UiRectTransformTest, AVerticalGroupStacksItsChildrenAndAFitterWrapsThem) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list =
        Box("list", canvas->GetNode(), {0.5f, 0.5f}, {0, 0}, {300, 10}, {0.5f, 1});
    auto* group = list->GetNode()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    // The group sets the rows' widths but leaves their heights at their own 40, which the total
    // below counts on.
    group->SetChildControl(true, false);
    list->GetNode()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        RectTransform* row =
            Box("row" + std::to_string(i), list->GetNode(), {0.5f, 0.5f}, {0, 0}, {50, 40});
        row->GetNode()->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    }
    Frame();
    // Three rows have two gaps between them: 20 + 120 + 10 + 20 = 170.
    EXPECT_NEAR(list->Size().y, 20 + 40 * 3 + 5 * 2 + 20, 1e-3f);
    const Rect top = list->GetNode()->Child(0)->GetComponent<RectTransform>()->ScreenRect();
    const Rect second = list->GetNode()->Child(1)->GetComponent<RectTransform>()->ScreenRect();
    const Rect listRect = list->ScreenRect();
    // The first child goes to the top, so its upper edge lies one top padding of 20 below the
    // list's upper edge.
    EXPECT_NEAR(top.y + top.height, listRect.y + listRect.height - 20, 1e-2f);
    EXPECT_NEAR(second.y + second.height, top.y - 5, 1e-2f);
    // 300 less 10 on either side. The preferred width of 100 gives way because the row is
    // stretched to fill the list.
    EXPECT_NEAR(top.width, 280, 1e-2f) << "controlled width, forced to expand";
    EXPECT_NEAR(top.x, listRect.x + 10, 1e-2f);
}

}  // namespace
}  // namespace ph::testing
