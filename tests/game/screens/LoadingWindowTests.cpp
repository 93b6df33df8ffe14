// The loading window at boot: its bar runs five seconds of real time while
// the bundles load, and only then does the home window open; it is made
// before the "ui" bundle and draws the bundle's pictures once that is in.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/util/resources/AssetBundleManager.h"
#include "tests/game/ui/UIFixture.h"

namespace {

class LoadingWindowTest : public UIFixture {};

TEST_F(LoadingWindowTest, TheHomeWindowOpensWhenTheBarIsFullAndTheBundlesHaveLoaded) {
    LoadingWindow* loading = manager->GetWindow<LoadingWindow>();
    ASSERT_NE(loading, nullptr) << "the loading window is authored in the UI root";
    ASSERT_NE(loading->slider, nullptr);
    ASSERT_NE(loading->progress, nullptr);
    manager->ShowWindow(LoadingWindow::Name);
    // A paused game clock does not hold the bar.
    ph::Time::SetTimeScale(0);

    // Frame times are added up in floats; a frame past the half keeps the
    // sum clear of the 49/50 edge.
    Frames(151);  // 2.52 s
    EXPECT_EQ(loading->progress->GetText(), "50%");
    EXPECT_NEAR(loading->slider->Value(), 0.5f, 0.01f);
    EXPECT_TRUE(AssetBundleManager::Instance()->IsInited()) << "the bundles load meanwhile";
    EXPECT_TRUE(loading->isLoadedAssetBundle);
    EXPECT_FALSE(manager->IsShowWindow(MainWindow::Name)) << "the bar is not full yet";

    Frames(148);  // 4.98 s
    EXPECT_EQ(loading->progress->GetText(), "99%");
    EXPECT_FALSE(manager->IsShowWindow(MainWindow::Name));

    Frames(2);
    EXPECT_EQ(loading->progress->GetText(), "100%");
    EXPECT_TRUE(manager->IsShowWindow(MainWindow::Name));
    EXPECT_NE(loading->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(FramesUntil([&] { return loading->DisplayState() == DisplayState::Hide; }));
    MainWindow* home = manager->GetWindow<MainWindow>();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->btnStart, nullptr) << "the start button is bound at registration";
}

// The UI root is made before the loading window has loaded the "ui"
// bundle: its pictures are the stand-ins drawn by code until then. Once the
// bundle's atlases are in, the bar draws the atlas picture of its name.
TEST_F(LoadingWindowTest, ThePicturesMadeBeforeTheBundleTurnIntoTheBundlesOnce) {
    LoadingWindow* loading = manager->GetWindow<LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    ph::Node* bar = loading->slider->GetNode()->Find("Background");
    ASSERT_NE(bar, nullptr);
    auto* image = bar->GetComponent<ph::UiImage>();
    ASSERT_NE(image, nullptr);
    // As at boot: a stand-in under the bar's name when the image is made.
    const std::shared_ptr<ph::Sprite> standIn = ph::Sprite::FromTexture(
        ph::Texture::FromImage("standIn", ph::Image(8, 8, {255, 0, 255, 255})));
    ph::UiAssets::RegisterSprite("ui/progressBar", standIn);
    image->SetSprite("ui/progressBar");
    ASSERT_EQ(image->GetSprite(), standIn);

    manager->ShowWindow(LoadingWindow::Name);
    ASSERT_TRUE(FramesUntil([] { return AssetBundleManager::Instance()->IsInited(); }));
    ph::UiMesh mesh;
    image->PopulateMesh(mesh, {1, 1, 1, 1});
    EXPECT_NE(image->GetSprite(), standIn) << "the bundle's atlas replaced the stand-in";
    EXPECT_EQ(image->GetSprite(), ph::UiAssets::FindSprite("ui/progressBar"));
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "progressBar");
}

}  // namespace
