// Drawing canvases offscreen: a small HUD on the renderer's overlay, probed
// at a few pixels with tolerant comparisons (drivers differ in the last
// bits): panel and icon colours, a radial fill's two halves, CJK text
// producing ink, a camera canvas landing where its rectangles say, and the
// draw-call count of the batched canvas.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace ph::testing {
namespace {

// Renders real frames and reads pixels back. SetUp starts the app, then makes a camera that clears
// to black and a canvas scaled from 1080 x 1920; the tests hang graphics on that canvas, call Draw
// for an Image and probe it. Positions are canvas units from the centre when placing a panel but
// from the bottom-left corner when probing, hence the 540 and 960 added in the probes. The second
// test switches the shared canvas to a camera before drawing.
class UiDrawTest : public OffscreenTest {
protected:
    void SetUp() override {
        StartApp();
        // A fatal assertion inside StartApp returns only from StartApp, so SetUp has to stop here
        // itself before using the engine.
        if (HasFatalFailure()) return;
        Node* camera = Engine::GetScene().CreateNode("Main Camera");
        camera->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
        Node* n = Engine::GetScene().CreateNode("UICanvas");
        canvas_ = n->AddComponent<Canvas>();
        n->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
        n->AddComponent<InputDispatcher>();
    }
    UiImage* Panel(const std::string& name, Vec2 at, Vec2 size, const Color& c) {
        RectTransform* rt = RectTransform::Create(name, canvas_->GetNode());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        auto* img = rt->GetNode()->AddComponent<UiImage>();
        img->SetColor(c);
        return img;
    }
    // The pixel at a point of the 1080 x 1920 canvas (origin bottom-left).
    static Color32 At(const Image& image, Vec2 canvasPoint) {
        // One scale serves both axes, as the canvas is matched to the frame's width. In a frame
        // 540 pixels wide it is 0.5, so canvas point (100, 100) is column 50.
        const float s = static_cast<float>(FrameWidth) / 1080;
        const int x = std::clamp(static_cast<int>(canvasPoint.x * s), 0, image.Width() - 1);
        // Image rows count down from the top and canvas y counts up, so y is flipped; the clamp
        // keeps edge points inside the image.
        const int y = std::clamp(image.Height() - 1 - static_cast<int>(canvasPoint.y * s), 0,
                                 image.Height() - 1);
        return image.At(x, y);
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(UiDrawTest, PanelsARadialClockAndCjkText) {
    if (HasFatalFailure()) return;
    Panel("Bg", {0, 0}, {1080, 1920}, {0.1f, 0.1f, 0.4f, 1});
    Panel("Red", {-300, 600}, {200, 200}, {0.9f, 0.1f, 0.1f, 1});
    UiImage* clock = Panel("Clock", {300, 600}, {300, 300}, {0.1f, 0.9f, 0.2f, 1});
    clock->SetImageType(ImageType::Filled);
    clock->SetFillMethod(FillMethod::Radial360);
    clock->SetFillOrigin(2);  // from the top, clockwise: the right half at 0.5
    clock->SetFillAmount(0.5f);
    RectTransform* label = RectTransform::Create("txtTitle", canvas_->GetNode());
    label->SetSizeDelta({1000, 300});
    label->SetAnchoredPosition({0, -300});
    auto* text = label->GetNode()->AddComponent<Text>();
    text->SetText("你好世界");
    text->SetFontSize(200);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(TextAnchor::MiddleCenter);

    const Image image = Draw(2);
    ASSERT_FALSE(image.Empty());
    const Color32 bg = At(image, {100, 100});
    EXPECT_LT(bg.r, 60) << Describe(bg);
    EXPECT_GT(bg.b, 80) << Describe(bg);
    const Color32 red = At(image, {540 - 300, 960 + 600});
    EXPECT_GT(red.r, 200) << Describe(red);
    EXPECT_LT(red.g, 60) << Describe(red);
    // The clock's centre is at canvas (840, 1560) with a half-width of 150. Probing 80 to either
    // side, at x 920 and 760, stays well inside it and clear of the dividing line.
    const Color32 filled = At(image, {540 + 300 + 80, 960 + 600});
    EXPECT_GT(filled.g, 200) << Describe(filled);
    const Color32 empty = At(image, {540 + 300 - 80, 960 + 600});
    EXPECT_LT(empty.g, 60) << Describe(empty) << ": the left half is not filled";

    // The text: bright ink inside its box, none far outside it.
    int ink = 0;
    const float s = static_cast<float>(FrameWidth) / 1080;
    // Scans the label's own rows, 150 either side of its centre at 660, so canvas y 510 to 810,
    // across the whole frame. The background's red and green are far below 200, so it cannot count
    // as ink.
    for (int y = static_cast<int>((960 - 300 - 150) * s);
         y < static_cast<int>((960 - 300 + 150) * s); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Color32 c = image.At(x, image.Height() - 1 - y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++ink;
        }
    EXPECT_GT(ink, 200) << "glyph pixels of the CJK text";
    // Four graphics are on the canvas, so at least two of them must share a draw call.
    EXPECT_LE(UiSystem::Instance().LastStats().drawCalls, 3u);
}

TEST_F(UiDrawTest, ACameraCanvasDrawsWhereItsRectanglesAre) {
    if (HasFatalFailure()) return;
    Node* camNode = Engine::GetScene().CreateNode("UICamera");
    camNode->SetPosition({0, 0, -10});
    auto* camera = camNode->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->SetClearFlags(CameraClear::Nothing);
    camera->SetDepth(1);
    canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(camera);
    canvas_->SetPlaneDistance(10);
    UiImage* box = Panel("Box", {-200, 300}, {300, 300}, {1, 0.8f, 0.1f, 1});
    const Image image = Draw(2);
    ASSERT_FALSE(image.Empty());
    const Rect r = box->GetRectTransform().ScreenRect();
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // ScreenRect is already in frame pixels, so the point is used unscaled and only its y is
    // flipped.
    const Color32 c =
        image.At(static_cast<int>(centre.x), image.Height() - 1 - static_cast<int>(centre.y));
    EXPECT_GT(c.r, 200) << Describe(c);
    EXPECT_GT(c.g, 150) << Describe(c);
    // Checks the rectangle against plain arithmetic: canvas x 540 - 200 = 340, scaled to the
    // frame. Without it, a box both reported and drawn in the same wrong place would pass the
    // colour checks.
    EXPECT_NEAR(centre.x, (540 - 200) * static_cast<float>(FrameWidth) / 1080, 1.0f);
}

}  // namespace
}  // namespace ph::testing
