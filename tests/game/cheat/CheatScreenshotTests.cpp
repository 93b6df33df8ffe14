// The developer overlay drawn offscreen: on the editor page its Chinese
// labels are in the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/render/render.h"
#include "tests/game/cheat/CheatFixture.h"

namespace {

class CheatScreenshotTest : public CheatTest {
protected:
    void TearDown() override {
        CheatTest::TearDown();
        app_.reset();
    }
    std::unique_ptr<ph::App> app_;
};

// Pixels brighter than the window's dark background: the text.
int BrightPixels(const ph::Image& image, int x0, int y0, int x1, int y1) {
    int bright = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const ph::Color32 c = image.At(x, y);
            if (c.r > 160 && c.g > 160 && c.b > 160) ++bright;
        }
    return bright;
}

TEST_F(CheatScreenshotTest, TheEditorPageShowsItsChineseLabels) {
    ph::AppConfig config;
    config.mode = ph::AppMode::Offscreen;
    config.width = 540;
    config.height = 960;
    config.msaaSamples = 1;
    auto app = ph::App::Create(config);
    ASSERT_TRUE(app) << app.Error();
    app_ = std::move(app).Value();

    Cheat* cheat = PlaceCheat();
    app_->RunFrame();
    ph::Input::Queue(ph::InputEvent::KeyDown(ph::Key::F12));
    ph::Input::Queue(ph::InputEvent::KeyUp(ph::Key::F12));
    app_->RunFrame();
    ASSERT_TRUE(cheat->GetNode()->ActiveSelf());
    cheat->PressFpsButton();  // the editor over the whole screen
    for (int i = 0; i < 3; ++i) app_->RunFrame();
    ASSERT_EQ(cheat->windowType, DisplayWindowType::PlayerData);

    ph::DevUi& ui = ph::DevUi::Instance();
    if (ui.FontFamily().empty()) GTEST_SKIP() << "no CJK font installed";
    for (unsigned c : {0x70B9u /*点*/, 0x51FBu /*击*/, 0x4FEEu /*修*/, 0x6539u /*改*/})
        EXPECT_TRUE(ui.HasGlyph(c)) << std::hex << c;

    auto shot = app_->GetRenderer()->ReadPixels();
    ASSERT_TRUE(shot) << shot.Error();
    const ph::Image& image = shot.Value();
    // PAIRHEAP_SHOTS names a folder to keep the picture in (the README's).
    const char* keep = std::getenv("PAIRHEAP_SHOTS");
    const std::string png =
        ((keep && *keep ? std::filesystem::path(keep) : dir_) / "overlay.png").string();
    ASSERT_TRUE(image.WritePng(png));

    // Below the title bar and the three button rows come the entries, a
    // name on each line: the left part of the window holds their strokes,
    // the right edge past the buttons holds nothing bright.
    const int top = static_cast<int>(140 * cheat->scale);
    const int rows = static_cast<int>(60 * cheat->scale);
    const int names = BrightPixels(image, 0, top, image.Width() / 2, top + rows);
    EXPECT_GT(names, 400) << "glyph strokes of the display names; see " << png;

    // The same place without the overlay is the clear colour only.
    cheat->GetNode()->SetActive(false);
    app_->RunFrame();
    auto plain = app_->GetRenderer()->ReadPixels();
    ASSERT_TRUE(plain);
    EXPECT_EQ(BrightPixels(plain.Value(), 0, top, image.Width() / 2, top + rows), 0);
}

}  // namespace
