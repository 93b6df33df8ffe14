// The game put together headless, for the flow tests: the shipped play
// scene and UI root, the game controller initialised, a store of its own,
// silent audio and a fixed 1/60 s frame. Frames are real Engine::Frame calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/FlowServices.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneSetup.h"
#include "game/core/ItemManager.h"
#include "game/data/PersistedStore.h"
#include "game/data/PlayerData.h"
#include "game/net/UserInfo.h"
#include "game/screens/GameWindow.h"
#include "game/ui/UIManager.h"

class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("pairheap-flow-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        auto store = ph::KeyValueStore::Open(folder / "prefs.db");
        ASSERT_TRUE(store) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});
        GameSceneSetup::RegisterComponents();
        UserInfo::SetPlainMode(true);
        UserInfo::N1 = 1;
        UserInfo::ts = 0;
        if (Boots()) return;
        auto built = GameSceneSetup::Build({.boot = false});
        ASSERT_TRUE(built) << built.Error();
        ASSERT_TRUE(RunUntil(GameSceneSetup::WindowsReady, 600))
            << "the window bundle did not load";
        controller = GameController::Instance();
        ui = UIManager::Instance();
    }

    void TearDown() override {
        ph::Engine::Reset();
        UserInfo::SetPlainMode(false);
        UserInfo::N1 = 0;
        UserInfo::ts = 0;
        PersistedStore::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A fixture that runs the boot itself builds nothing here.
    virtual bool Boots() const { return false; }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) ph::Engine::Frame();
    }
    // Runs frames until `done` holds (checked before each frame); false when
    // `limit` frames were not enough.
    static bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            ph::Engine::Frame();
        }
        return done();
    }
    static int Seconds(float s) { return static_cast<int>(s * 60.0f + 0.5f); }

    // Starts `level` from the idle state and waits for the bag's drop to end.
    void StartLevel(int level) {
        PlayerData::CurLevel().SetValue(level);
        controller->GameStart();
        ASSERT_TRUE(RunUntil([this] { return !controller->itemManager->isDropping; }, Seconds(30)))
            << "the drop of level " << level << " did not end";
    }
    GameWindow* Hud() const { return ui->GetWindow<GameWindow>(); }
    // The home buttons of the pause and outcome windows: the popups and the
    // HUD close, then the controller goes idle.
    void GoHome() {
        for (const char* popup : {"PauseWindow", "ShopWindow", "SuccessWindow", "FailedWindow",
                                  "TimeOutWindow", "BoxOutWindow"})
            ui->HideWindow(popup);
        ui->HideWindow(GameWindow::Name);
        controller->GameIdle(0);
        Frames(2);
    }

    std::filesystem::path folder;
    GameController* controller = nullptr;
    UIManager* ui = nullptr;
};
