// CheatTest: a scene with the developer overlay in it, a store file of its
// own for the persisted values, and real frames of 1/60 s. Input is what a
// developer does: keys, mouse clicks and fingers, queued for the next frame.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/devui/devui.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PersistedStore.h"
#include "game/tools/cheat/Cheat.h"
#include "game/tools/cheat/CheatLogInfo.h"
#include "game/tools/cheat/CheatPlayerDataInfo.h"
#include "game/util/Dbg.h"

class CheatTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pairheap-cheat-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder");
        dir_ = pattern;
        auto opened = ph::KeyValueStore::Open(dir_ / "prefs.db");
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*opened)));
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        CheatLogInfo::ResetAll();
        CheatPlayerDataInfo::Recollect();
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        // Keep the console quiet: lines still reach the listeners.
        ph::Log::SetSink([](ph::LogSeverity, std::string_view) {});
    }
    void TearDown() override {
        ph::Engine::Reset();
        ph::Log::SetSink(nullptr);
        CheatLogInfo::ResetAll();
        PersistedStore::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The overlay as the boot places it, before its first frame.
    static Cheat* PlaceCheat(bool enable = true) {
        ph::Node* node = ph::Engine::GetScene().CreateNode("Cheat");
        auto* cheat = node->AddComponent<Cheat>();
        cheat->Enable = enable;
        return cheat;
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) ph::Engine::Frame();
    }
    // A key pressed and let go (two frames).
    static void Tap(ph::Key key) {
        ph::Input::Queue(ph::InputEvent::KeyDown(key));
        ph::Input::Queue(ph::InputEvent::KeyUp(key));
        Frames(2);
    }
    // A mouse click at a point of the overlay (overlay units, top-left origin).
    static void ClickOverlay(ph::Vec2 overlayPoint) {
        const ph::Vec2 at = ph::DevUi::Instance().OverlayToScreen(overlayPoint);
        ph::Input::Queue(ph::InputEvent::MouseMove(at));
        Frames(1);
        ph::Input::Queue(ph::InputEvent::MouseDown(at));
        ph::Input::Queue(ph::InputEvent::MouseUp(at));
        Frames(3);
    }

    std::filesystem::path dir_;
};
