// AssetBundleManager: the three bundles read one after the other from the
// data folder, IsInited only once all three have loaded, the exact error
// lines whatever Dbg's level, and the address rules.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "engine/routine/routine.h"
#include "game/util/Dbg.h"
#include "game/util/resources/AssetBundleManager.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/util/LogCapture.h"

namespace {

using ph::testing::TempFolder;

// The view borrows the characters and copies nothing, so the text must outlive its use.
// WriteBundle passes the view on while its own argument is still alive.
ph::ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each test starts with three intact bundles on disk and no frame run yet. A test then damages or
// removes files before it calls Load, because the reads only advance as frames run.
class AssetBundleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { ph::Engine::Reset(); }

    // A fresh engine over a fresh data folder holding all three bundles.
    void Restart() {
        // The engine is reset before the new settings go in. The failed-read test calls this once
        // per case and expects the manager's flags to start again from false, so nothing loaded
        // earlier may carry over.
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        // Download errors must show even in a released game, which runs at NOLOG.
        Dbg::DebugLevel = DEBUGLEVEL::NOLOG;
        // Assigning here replaces the previous folder object, so a path built from data before a
        // restart no longer belongs to the folder in use.
        data = std::make_unique<TempFolder>();
        ph::Settings settings;
        settings.dataDir = data->Path().string();
        ph::Settings::SetCurrent(settings);
        // The ui bundle's atlases are registered with the UI on load; a
        // text entry keeps these cases about the reading order alone.
        WriteBundle("ui", "Notes", ph::AssetKind::Text, "ui");
        WriteBundle("windows", "MainWindow", ph::AssetKind::Prefab,
                    R"({"name": "MainWindow", "root": {"name": "MainWindow"}})");
        WriteBundle("materials", "Outline", ph::AssetKind::Text, "outline");
    }

    // The ASSERT macros leave only this helper, not its caller. A failure here is still recorded,
    // and when it happens during SetUp, GoogleTest skips the test body.
    void WriteBundle(const std::string& file, std::string entry, ph::AssetKind kind,
                     std::string_view content) {
        ph::BundleWriter writer;
        ASSERT_TRUE(writer.AddBytes(std::move(entry), kind, AsBytes(content)));
        ASSERT_TRUE(writer.WriteTo(data->Path() / file));
    }

    // Keeps the error lines in the order they were logged and drops other severities, so
    // additional information lines don't disturb the exact comparisons.
    static std::vector<std::string> ErrorLines(const LogCapture& log) {
        std::vector<std::string> out;
        for (const LoggedLine& line : log.lines)
            if (line.severity == ph::LogSeverity::Error) out.push_back(line.text);
        return out;
    }

    std::unique_ptr<TempFolder> data;
};

TEST_F(AssetBundleManagerTest, ReadsOneAfterTheOtherAndIsInitedOnlyOnceAllThreeHaveLoaded) {
    LogCapture log;
    AssetBundleManager* manager = AssetBundleManager::Instance();
    manager->Load();

    // Pointers to members let the loop read the manager's current request each frame. A copied
    // shared_ptr would keep a request alive and hide that the manager has let go of it.
    const std::pair<const char*, std::shared_ptr<ph::FileRequest> AssetBundleManager::*> fetches[] =
        {{"ui", &AssetBundleManager::uiWebFetch},
         {"windows", &AssetBundleManager::windowsWebFetch},
         {"materials", &AssetBundleManager::materialsWebFetch}};
    std::vector<std::string> started;
    // The limit of 20 frames ends the loop if a read never finishes. The ASSERT after the loop
    // then reports it.
    for (int frame = 0; frame < 20 && !manager->IsInited(); ++frame) {
        ph::Engine::Frame();
        int reading = 0;
        for (const auto& [name, member] : fetches) {
            const auto& fetch = manager->*member;
            // A null request means that this read has not begun or has already been released, so
            // it counts neither as started nor as running.
            if (!fetch) continue;
            // A name is added the first time its request is seen, so the list records the order of
            // starting, even when a request stays visible for several frames.
            if (std::find(started.begin(), started.end(), name) == started.end())
                started.push_back(name);
            if (!fetch->IsDone()) ++reading;
        }
        EXPECT_LE(reading, 1) << "frame " << frame;
        EXPECT_EQ(manager->IsInited(),
                  manager->isUIInited && manager->isWindowsInited && manager->isMaterialsInited);
        // Materials is read last, so its flag is the one that would expose a manager that reports
        // itself ready after only the first two bundles.
        if (!manager->isMaterialsInited) {
            EXPECT_FALSE(manager->IsInited());
        }
    }
    ASSERT_TRUE(manager->IsInited());
    EXPECT_EQ(started, (std::vector<std::string>{"ui", "windows", "materials"}));
    for (const auto& [name, member] : fetches) EXPECT_EQ(manager->*member, nullptr) << name;

    // The windows bundle is reached through the manager's own pointer, while the other two are
    // looked up by file name among the loaded bundles.
    ASSERT_NE(manager->windowBundle, nullptr);
    EXPECT_TRUE(manager->windowBundle->Load<ph::PrefabAsset>("MainWindow"));
    EXPECT_NE(ph::LoadedBundles::Find("ui"), nullptr);
    EXPECT_NE(ph::LoadedBundles::Find("materials"), nullptr);
    EXPECT_TRUE(ErrorLines(log).empty());
}

// Removes one bundle per case and checks that the sequence goes on past the failure, whether the
// gap is at the start, middle or end.
TEST_F(AssetBundleManagerTest, AFailedReadIsLoggedExactlyAndTheOthersStillLoad) {
    struct Case {
        const char* missing;
        const char* line;
        bool AssetBundleManager::*flag;
    };
    const Case cases[] = {
        {"ui", "uiWebFetch load error,error is :", &AssetBundleManager::isUIInited},
        {"windows", "windowsWebFetch load error,error is :", &AssetBundleManager::isWindowsInited},
        {"materials",
         "materialsWebFetch load error,error is :", &AssetBundleManager::isMaterialsInited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // SetUp prepared only the first case. Without a restart here, the second case would run
        // with the first bundle still missing and with flags left from the earlier load.
        Restart();
        const std::filesystem::path missing = data->Path() / c.missing;
        std::filesystem::remove(missing);
        LogCapture log;
        AssetBundleManager* manager = AssetBundleManager::Instance();
        manager->Load();
        // A fixed count is used because IsInited stays false in every case here and can't end the
        // loop.
        for (int frame = 0; frame < 30; ++frame) ph::Engine::Frame();

        // Comparing the whole list also proves that the failure is logged once and that the other
        // two bundles log no error.
        EXPECT_EQ(ErrorLines(log), std::vector<std::string>{std::string(c.line) + "file '" +
                                                            missing.string() + "' not found"});
        EXPECT_FALSE(manager->IsInited());
        // Each flag must be true unless it belongs to the missing bundle. With windows removed,
        // isWindowsInited is false while the ui and materials flags are true.
        for (bool AssetBundleManager::*flag :
             {&AssetBundleManager::isUIInited, &AssetBundleManager::isWindowsInited,
              &AssetBundleManager::isMaterialsInited})
            EXPECT_EQ(manager->*flag, flag != c.flag);
        EXPECT_EQ(manager->windowBundle == nullptr, c.flag == &AssetBundleManager::isWindowsInited);
    }
}

TEST_F(AssetBundleManagerTest, ADamagedBundleIsLoggedAndNotCountedAsLoaded) {
    auto bytes = ph::FileBytes::Read(data->Path() / "ui");
    ASSERT_TRUE(bytes);
    // With one byte cut off, the file can still be read. The error therefore comes from opening
    // the bundle and starts with uiAssetBundle, not with uiWebFetch as for a missing file.
    bytes->resize(bytes->size() - 1);
    ASSERT_TRUE(ph::FileBytes::Write(data->Path() / "ui", *bytes));

    LogCapture log;
    AssetBundleManager* manager = AssetBundleManager::Instance();
    manager->Load();
    for (int frame = 0; frame < 30; ++frame) ph::Engine::Frame();

    const std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 makes this a prefix check, so the detail after "truncated"
    // may change freely.
    EXPECT_EQ(errors[0].rfind("uiAssetBundle load error,error is :asset bundle 'ui': truncated", 0),
              0u)
        << errors[0];
    EXPECT_FALSE(manager->isUIInited);
    EXPECT_EQ(ph::LoadedBundles::Find("ui"), nullptr);
    EXPECT_TRUE(manager->isWindowsInited && manager->isMaterialsInited);
    EXPECT_FALSE(manager->IsInited());
}

// Load is repeated at two different moments: after a single frame, while loading may still be
// under way, and again after 30 more frames. Neither call may log an error or undo the loaded
// state.
TEST_F(AssetBundleManagerTest, LoadingTwiceLoadsOnce) {
    LogCapture log;
    AssetBundleManager* manager = AssetBundleManager::Instance();
    manager->Load();
    ph::Engine::Frame();
    manager->Load();
    for (int frame = 0; frame < 30; ++frame) ph::Engine::Frame();
    manager->Load();
    for (int frame = 0; frame < 30; ++frame) ph::Engine::Frame();
    EXPECT_TRUE(manager->IsInited());
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST(AssetBundleAddressTest, FollowsTheAddressRules) {
    struct Case {
        const char* folder;
        const char* address;
    };
    // Backslashes become slashes, a plain folder gets the file scheme, and a folder that already
    // starts with jar:file: keeps its own. A trailing slash is not doubled, so "/data/app" and
    // "/data/app/" give the same address.
    const Case cases[] = {
        {"/data/app", "file:///data/app/ui"},  // "file:///" + "/data..." is reduced
        {"/data/app/", "file:///data/app/ui"},
        {"C:\\Games\\Pairheap\\Data", "file:///C:/Games/Pairheap/Data/ui"},
        {"jar:file:///data/app/base.apk!/assets", "jar:file:///data/app/base.apk!/assets/ui"},
        {"jar:file:\\\\\\base.apk!\\assets", "jar:file:///base.apk!/assets/ui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(AssetBundleManager::BundleAddress(c.folder, "ui"), c.address);
    }
}

}  // namespace
