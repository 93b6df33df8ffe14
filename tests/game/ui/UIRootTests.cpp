// The shipped UI root and the window bundle: the named tree, the UI size on
// two screens, windows made from the bundle on first use, the authoring
// operations, and every shipped window prefab binding its named parts and
// running its show and hide animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleWriter.h"
#include "engine/resources/FileBytes.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "game/screens/MainWindow.h"
#include "game/screens/SettingWindow.h"
#include "game/util/resources/AssetBundleManager.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Checks the UI root and window bundle written by the build's pipeline, through the manager that
// UIFixture loads anew for each test. Tests that need windows beyond those authored in the root
// call LoadWindowBundle first; it hands the bundle to AssetBundleManager, from which the manager
// makes a window when an unregistered name is asked for. Layout and animation results are read
// after stepping frames, while registration and lookups are checked right after the call.
class UIRootTest : public UIFixture {
protected:
    // The window bundle this build's pipeline wrote, loaded as the boot does.
    void LoadWindowBundle() {
        // Binary mode keeps the bundle's bytes as they are on platforms that translate line ends
        // in text mode.
        std::ifstream in(std::string(PAIRHEAP_BUILD_DATA_DIR) + "/windows", std::ios::binary);
        ASSERT_TRUE(in) << "the pipeline writes the windows bundle";
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        ph::Bytes data(text.begin(), text.end());
        auto bundle = ph::AssetBundle::LoadFromBytes(std::move(data), "windows");
        ASSERT_TRUE(bundle) << bundle.Error();
        // Must come before the first lookup of a bundled name, since that lookup makes the window
        // from this bundle.
        AssetBundleManager::Instance()->windowBundle =
            std::make_shared<ph::AssetBundle>(std::move(bundle).Value());
    }
};

TEST_F(UIRootTest, TheRootHasEveryNamedPartOfTheTree) {
    EXPECT_EQ(manager->uiRoot->Name(), "UIFramework");
    // FindInTree also visits inactive nodes, so parts that start switched off are found too.
    for (const char* name : {UIConstant::uiCamera, UIConstant::bgCanvas, UIConstant::uiCanvas,
                             UIConstant::uiNodes, UIConstant::uiNormal, UIConstant::uiPopup,
                             UIConstant::uiTop, UIConstant::uiPopupMask, UIConstant::uiTouchMask})
        EXPECT_NE(FindInTree(name), nullptr) << name;
    EXPECT_NE(manager->uiNormalTr, nullptr);
    EXPECT_NE(manager->uiPopupTr, nullptr);
    EXPECT_NE(manager->uiTopTr, nullptr);
    EXPECT_NE(manager->canvasScaler, nullptr);
    EXPECT_NE(manager->InputDispatcher(), nullptr);
    ASSERT_NE(masks->popupMaskTr, nullptr);
    // The mask is stacked by sibling index, which can be compared with a popup's index only when
    // both have the same parent.
    EXPECT_EQ(masks->popupMaskTr->Parent(), manager->uiPopupTr->GetNode())
        << "the popup mask is a child of the popup layer";
    EXPECT_FALSE(masks->touchMask->ActiveSelf());
    // The authored windows of the root are registered, switched off, in their layers.
    for (const char* name : {"LoadingWindow", "NetErrorWindow", "NetLoadingWindow"}) {
        // Checked before GetWindow, which can make a window on demand: the name has to be here
        // already, from loading the root alone.
        ASSERT_TRUE(manager->allWindows.contains(name)) << name;
        EXPECT_FALSE(manager->GetWindow(name)->CachedNode()->ActiveSelf()) << name;
    }
    EXPECT_EQ(manager->GetWindow("NetLoadingWindow")->CachedNode()->Parent(),
              manager->uiTopTr->GetNode());
}

// One screen size with the UI resolution and the scaler's match value it must give: 0 matches the
// width, 1 the height.
struct SizeCase {
    int width, height;
    Vector2Int resolution;
    float match;
};

TEST_F(UIRootTest, TheUISizeMatchesWidthOnTallScreensAndHeightOnWideOnes) {
    // The default UI size is 1080 x 1920, a ratio of 0.5625. A screen of 1536 x 2048 has 0.75,
    // which is wider, so the height stays 1920 and the width becomes 1920 * 0.75 = 1440. At 1080 x
    // 2400 the ratio is 0.45, so the width stays 1080 and the height grows to 2400. An equal ratio
    // counts as matching the width.
    const SizeCase cases[] = {{1080, 2400, {1080, 2400}, 0},
                              {1536, 2048, {1440, 1920}, 1},
                              {1080, 1920, {1080, 1920}, 0}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ph::Screen::SetSize(c.width, c.height);
        manager->UpdateResolution();
        EXPECT_EQ(manager->Resolution, c.resolution);
        EXPECT_FLOAT_EQ(manager->canvasScaler->MatchWidthOrHeight(), c.match);
        EXPECT_EQ(manager->PixelResolution, ph::Vec2(c.width, c.height));
        // Screen pixels per UI unit: the second case gives 1536 / 1440 and 2048 / 1920, about
        // 1.067 on both axes; the other two give 1.
        EXPECT_FLOAT_EQ(manager->PixelRate.x, static_cast<float>(c.width) / c.resolution.x);
        EXPECT_FLOAT_EQ(manager->PixelRate.y, static_cast<float>(c.height) / c.resolution.y);
        // The manager's own values hold right after the call; the layer sizes are read after a
        // frame, to within one unit.
        Frames(1);
        EXPECT_NEAR(manager->uiNormalTr->Size().x, c.resolution.x, 1);
        EXPECT_NEAR(manager->uiNormalTr->Size().y, c.resolution.y, 1);
    }
}

TEST_F(UIRootTest, TheSizeIsWorkedOutWhenTheSceneStarts) {
    // SetUp has already loaded a root at 1080 x 1920, so the engine is reset and the screen set
    // before loading another. Only manager is fetched again; masks still comes from the first root
    // and must not be used in this test.
    ph::Engine::Reset();
    ph::Screen::SetSize(1536, 2048);
    manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Resolution, (Vector2Int{1080, 1920})) << "the default until start";
    Frames(1);
    EXPECT_EQ(manager->Resolution, (Vector2Int{1440, 1920}));
}

TEST_F(UIRootTest, AWindowIsMadeFromTheBundleOnFirstUseAndStays) {
    LoadWindowBundle();
    // Shows that the root did not bring this window along, so the ShowWindow below has to make it
    // from the bundle.
    ASSERT_FALSE(manager->allWindows.contains("SettingWindow"));
    manager->ShowWindow(SettingWindow::Name);
    SettingWindow* setting = manager->GetWindow<SettingWindow>();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->CachedNode()->Name(), "SettingWindow");
    EXPECT_EQ(setting->CachedNode()->Parent(), manager->uiPopupTr->GetNode());
    EXPECT_EQ(setting->DisplayState(), DisplayState::Showing);
    EXPECT_TRUE(FramesUntil([&] { return setting->DisplayState() == DisplayState::Show; }));
    manager->HideWindow(SettingWindow::Name);
    EXPECT_TRUE(FramesUntil([&] { return setting->DisplayState() == DisplayState::Hide; }));
    EXPECT_EQ(manager->GetWindow<SettingWindow>(), setting) << "made once, kept hidden";

    // The window exists but has another class, so the typed lookup throws. An unknown name, below,
    // gives null and a logged line instead.
    EXPECT_THROW((void)manager->GetWindow<MainWindow>(SettingWindow::Name), ph::Error);

    LogCapture log;
    EXPECT_EQ(manager->GetWindow("NoSuchWindow"), nullptr);
    manager->ShowWindow("NoSuchWindow");
    const auto bodies = log.Bodies();
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), "allWindows doesn't contains NoSuchWindow"),
              bodies.end());
}

TEST_F(UIRootTest, EveryShippedWindowBindsItsPartsAndAnimatesInAndOut) {
    LoadWindowBundle();
    const auto names = AssetBundleManager::Instance()->windowBundle->EntryNames();
    // Keeps the loop below from passing on an empty or cut-down bundle.
    ASSERT_GE(names.size(), 12u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each window, begun before GetWindow makes it, so a logged error is
        // reported under the right name.
        LogCapture log;
        UIBaseWindow* window = manager->GetWindow(name);
        std::string logged;
        for (const LoggedLine& line : log.lines) logged += line.text + "\n";
        ASSERT_NE(window, nullptr) << logged;
        EXPECT_EQ(window->WindowClassName(), name) << "the asset is named after its class";
        for (const LoggedLine& line : log.lines)
            EXPECT_NE(line.severity, ph::LogSeverity::Error) << line.text;
        // Decides which state the calls must leave behind: with an animator Showing or Hiding
        // until frames have run, without one the end state within the call.
        const bool animated = window->CachedAnimator() != nullptr;
        manager->ShowWindow(name);
        EXPECT_EQ(window->DisplayState(), animated ? DisplayState::Showing : DisplayState::Show);
        // 60 frames of 1/60 s give each transition one second, against FramesUntil's default limit
        // of 600.
        EXPECT_TRUE(FramesUntil([&] { return window->DisplayState() == DisplayState::Show; }, 60));
        Frames(1);
        EXPECT_FLOAT_EQ(window->CachedNode()->LocalScale().x, 1) << "the show ends at full size";
        manager->HideWindow(name);
        EXPECT_EQ(window->DisplayState(), animated ? DisplayState::Hiding : DisplayState::Hide);
        EXPECT_TRUE(FramesUntil([&] { return window->DisplayState() == DisplayState::Hide; }, 60));
        // The capture still holds the lines from making the window, so this pass covers those and
        // whatever the show and hide added.
        for (const LoggedLine& line : log.lines)
            EXPECT_NE(line.severity, ph::LogSeverity::Error) << line.text;
    }
}

TEST_F(UIRootTest, TheAuthoringOperationsMakeWindowSkeletons) {
    manager->CheckCreateTempNode("SettingWindow");
    manager->CheckCreateTempNode("SettingWindow");  // once only
    manager->CheckCreateTempNode("LoadingWindow");  // registered windows have left UINodes
    // The three calls leave two entries under UINew: SettingWindow, asked for twice but added
    // once, and LoadingWindow.
    ph::Node* pending = manager->uiRoot->Find("UINew");
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->ChildCount(), 2u);

    // Turns the pending entries into window nodes under manager->windows and removes UINew.
    manager->CheckCreateNode();
    EXPECT_EQ(manager->uiRoot->Find("UINew"), nullptr);
    ph::Node* made = manager->windows->Find("SettingWindow");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<SettingWindow>(), nullptr);
    for (const char* part : {"Content/Sketch", "Content/Bg", "Content/Buttons"})
        EXPECT_NE(made->Find(part), nullptr) << part;
    // The parts differ in what they carry: Sketch has an image, Buttons is a node without one.
    EXPECT_NE(made->Find("Content/Sketch")->GetComponent<ph::UiImage>(), nullptr);
    EXPECT_EQ(made->Find("Content/Buttons")->GetComponent<ph::UiImage>(), nullptr);
    ph::Node* content = made->Find("Content");
    ASSERT_NE(content, nullptr);
    const ph::RectTransform* rect = content->GetComponent<ph::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors from (0, 0) to (1, 1) make Content stretch with its parent.
    EXPECT_EQ(rect->AnchorMin(), ph::Vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), ph::Vec2(1, 1));
}

}  // namespace
