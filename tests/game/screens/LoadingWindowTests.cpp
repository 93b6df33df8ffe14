// The loading window at boot: its bar runs five seconds of real time while
// the bundles load, and only then does the home window open.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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

}  // namespace
