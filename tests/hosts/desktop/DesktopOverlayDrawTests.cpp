// The advert overlay as the player sees it, drawn offscreen: the panel
// covers the game's UI, the close button sits at the top right, and the
// frame goes back to the game once the advert has gone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "hosts/desktop/DesktopHost.h"

namespace {

constexpr int Width = 216;
constexpr int Height = 384;

class OverlayDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::AppConfig config;
        config.mode = ph::AppMode::Offscreen;
        config.width = Width;
        config.height = Height;
        ph::Result<std::unique_ptr<ph::App>> made = ph::App::Create(config);
        ASSERT_TRUE(made) << made.Error();
        app = std::move(made).Value();
        ph::DesktopHostSettings s;
        s.adLoadSeconds = 0.1;
        s.adSeconds = 3;
        s.attributionSeconds = 100;
        host = std::make_unique<DesktopHost>(
            s, std::filesystem::temp_directory_path() / "pairheap-overlay-unused.jsonl");
        ph::Host::SetDefaultPlatform(host.get());
    }
    void TearDown() override {
        ph::Host::SetDefaultPlatform(nullptr);
        ph::Engine::Reset();
        host.reset();
        app.reset();
    }
    ph::Image Frame(int frames) {
        for (int i = 0; i < frames; ++i) app->RunFrame();
        ph::Result<ph::Image> image = app->GetRenderer()->ReadPixels();
        EXPECT_TRUE(image) << image.Error();
        if (const char* dir = std::getenv("PAIRHEAP_SCREENSHOT_DIR"); dir && image)
            (void)image->WritePng(std::string(dir) + "/desktop-advert-" + std::to_string(shots++) +
                                  ".png");
        return image ? std::move(image).Value() : ph::Image(0, 0);
    }

    std::unique_ptr<ph::App> app;
    std::unique_ptr<DesktopHost> host;
    int shots = 0;
};

TEST_F(OverlayDrawTest, TheAdvertCoversTheGameUntilItCloses) {
    // The game's UI: one bright green full-screen panel.
    ph::Node* ui = ph::Engine::GetScene().CreateNode("UICanvas");
    ui->AddComponent<ph::Canvas>();
    ph::RectTransform* panel = ph::RectTransform::Create("Panel", ui);
    panel->SetFillParent();
    panel->GetNode()->AddComponent<ph::UiImage>()->SetColor({0.2f, 0.8f, 0.3f, 1});

    ASSERT_TRUE(host->Call("qorvaIsReady", {}));
    const ph::Image before = Frame(10);
    const ph::Color32 game = before.At(Width / 2, Height / 4);
    EXPECT_GT(game.g, 150);

    ASSERT_TRUE(host->Call("showInterstitialAd", {}));
    const ph::Image during = Frame(2);
    ASSERT_TRUE(host->AdShowing());
    const ph::Color32 cover = during.At(Width / 2, Height / 4);
    EXPECT_LT(cover.g, 70) << "the game's green shows through";
    EXPECT_GT(cover.b, cover.g) << "the panel's plum";
    // The close button: a rose disc near the top right corner, 28 pixels
    // across 8 pixels in (140 and 40 units at this screen's scale); its
    // corner stays the panel's.
    const ph::Color32 close = during.At(Width - 8 - 14, 8 + 4);
    EXPECT_GT(close.r, 180);
    EXPECT_LT(close.g, 140);
    const ph::Color32 corner = during.At(Width - 8 - 2, 8 + 1);
    EXPECT_LT(corner.r, 120) << "round, not square";

    const ph::Image after = Frame(3 * 60 + 5);
    EXPECT_FALSE(host->AdShowing());
    EXPECT_GT(after.At(Width / 2, Height / 4).g, 150) << "the game is back";
}

}  // namespace
