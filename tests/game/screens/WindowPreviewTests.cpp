// The window preview drawn offscreen: one window in English and in
// Japanese (the panel, its title band with text in both, different glyphs),
// a missing window refused, and the guide mask's spotlight drawn by its
// shader.
#include <gtest/gtest.h>

#include <sstream>

#include "apps/pairheap/WindowPreview.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "game/ui/UIGuideMask.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using ph::testing::TempFolder;

constexpr int Width = 540;
constexpr int Height = 960;

// Pixels of a band of rows (from the top) that are near white.
int WhitePixels(const ph::Image& image, int top, int bottom, int left, int right) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const ph::Color32 c = image.At(x, y);
            if (c.r > 235 && c.g > 235 && c.b > 235) ++count;
        }
    return count;
}

int DifferentPixels(const ph::Image& a, const ph::Image& b, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.At(x, y) == b.At(x, y))) ++count;
    return count;
}

class WindowPreviewTest : public ::testing::Test {
protected:
    ph::Image Preview(const std::string& window, const std::string& locale) {
        WindowPreviewOptions options;
        options.window = window;
        options.locale = locale;
        options.screenshot = (folder.Path() / (window + "-" + locale + ".png")).string();
        options.width = Width;
        options.height = Height;
        options.frames = 40;
        std::ostringstream errors;
        EXPECT_EQ(RunWindowPreview(options, errors), 0) << errors.str();
        ph::Result<ph::Image> image = ph::Image::Load(options.screenshot);
        EXPECT_TRUE(image) << image.Error();
        return image ? std::move(image).Value() : ph::Image();
    }
    TempFolder folder;
};

TEST_F(WindowPreviewTest, TheSettingsWindowIsDrawnInEnglishAndInJapanese) {
    const ph::Image english = Preview("SettingWindow", "en_US");
    const ph::Image japanese = Preview("SettingWindow", "ja_JP");
    ASSERT_EQ(english.Width(), Width);
    ASSERT_EQ(english.Height(), Height);
    ASSERT_EQ(japanese.Width(), Width);

    // The panel sits in the middle on the dimmed screen; its cream paper
    // shows beside the rows (395 units right of the centre: 197 px).
    const ph::Color32 panel = english.At(Width / 2 + 197, Height / 2);
    EXPECT_GT(panel.r, 230);
    EXPECT_GT(panel.g, 220);
    const ph::Color32 dimmed = english.At(8, 8);
    EXPECT_LT(dimmed.r, 120) << "the popup mask dims what lies behind";

    // The title ribbon: the 820-unit panel's top is 410 units above the
    // centre and the ribbon's band around 434 units, 217 px at half scale.
    // Both titles draw white letters there, in other glyphs.
    const int top = Height / 2 - 217 - 25, bottom = Height / 2 - 217 + 25;
    const int englishLetters = WhitePixels(english, top, bottom, 150, 390);
    const int japaneseLetters = WhitePixels(japanese, top, bottom, 150, 390);
    EXPECT_GT(englishLetters, 150);
    EXPECT_GT(japaneseLetters, 150) << "the CJK glyphs of the title are drawn";
    EXPECT_GT(DifferentPixels(english, japanese, top, bottom), 500);
}

TEST_F(WindowPreviewTest, AnUnknownWindowIsRefusedWithItsName) {
    WindowPreviewOptions options;
    options.window = "NoSuchWindow";
    options.frames = 1;
    std::ostringstream errors;
    EXPECT_EQ(RunWindowPreview(options, errors), 1);
    EXPECT_NE(errors.str().find("NoSuchWindow"), std::string::npos) << errors.str();
}

TEST(GuideMaskDrawTest, TheSpotlightIsClearOverTheTargetAndDarkElsewhere) {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    ph::AppConfig config;
    config.mode = ph::AppMode::Offscreen;
    config.width = 216;
    config.height = 384;
    auto app = ph::App::Create(config);
    ASSERT_TRUE(app) << app.Error();
    ph::Renderer* renderer = (*app)->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    UIGuideMask::RegisterShader();
    ASSERT_TRUE(renderer->CompileShader(UIGuideMask::ShaderName));

    static const bool registered = [] {
        RegisterWindowStack();
        return true;
    }();
    (void)registered;
    ph::Node* cameraNode = ph::Engine::GetScene().CreateNode("Main Camera");
    cameraNode->AddComponent<ph::Camera>()->SetBackgroundColor({1, 1, 1, 1});
    ResourceManager::SetResourcesRoot(std::string(PAIRHEAP_BUILD_DATA_DIR) + "/resources");
    UIManager* manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false);
    ASSERT_NE(manager, nullptr);
    ph::Node* guideRoot = ResourceManager::LoadAsset<ph::Node>(UIConstant::PathGuide, false,
                                                               manager->uiTopTr->GetNode());
    ASSERT_NE(guideRoot, nullptr);
    UIGuideMask* guide = guideRoot->GetComponentInChildren<UIGuideMask>();
    ASSERT_NE(guide, nullptr);
    guide->radius = 0;
    guide->shrinkSeconds = 0.2f;
    ph::RectTransform* target = ph::RectTransform::Create("Target", manager->uiTopTr->GetNode());
    target->SetSizeDelta({300, 200});
    target->SetAnchoredPosition({0, 400});
    for (int i = 0; i < 2; ++i) (*app)->RunFrame();
    bool ended = false;
    guide->Show(target, [&] { ended = true; });
    for (int i = 0; i < 30; ++i) (*app)->RunFrame();
    EXPECT_TRUE(ended);

    ph::Result<ph::Image> frame = renderer->ReadPixels();
    ASSERT_TRUE(frame) << frame.Error();
    // 216 px across 1080 units: a fifth. The target's centre is 80 px above the middle.
    const ph::Color32 hole = frame->At(108, 192 - 80);
    const ph::Color32 dark = frame->At(108, 330);
    EXPECT_GT(hole.r, 200) << "the target shows through the spotlight";
    EXPECT_LT(dark.r, 120) << "everything else is darkened";
    ph::Engine::Reset();
}

}  // namespace
