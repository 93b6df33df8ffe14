// UIFixture: a fresh engine with the shipped UI root ("UIFramework" from the
// data folder this build's pipeline writes) and helpers to make test windows
// with or without show and hide animations. Frames run with a fixed step of
// 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/FileBytes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/screens/ScreenWindows.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"

#ifndef PAIRHEAP_BUILD_DATA_DIR
#error "the tests read the data folder the pipeline writes"
#endif

// A window whose settings a test picks; it counts its own shows and what it
// is told, so tests can see the manager's calls.
class TestWindow : public UIBaseWindow {
public:
    const char* WindowClassName() const override { return className.c_str(); }
    ::WindowType WindowType() const override { return type; }
    ::DisplayType DisplayType() const override { return display; }
    ::LucencyType LucencyType() const override { return lucency; }
    ::ExistType ExistType() const override { return exist; }
    bool CanBackHide() const override { return canBack; }
    void RefreshDisplay() override { ++refreshes; }
    void OnWindowShow(UIIBaseWindow* window) override { shown.push_back(window->WindowName()); }
    void OnWindowHide(UIIBaseWindow* window) override { hidden.push_back(window->WindowName()); }

    std::string className = "TestWindow";
    ::WindowType type = ::WindowType::Popup;
    ::DisplayType display = ::DisplayType::Cover;
    ::LucencyType lucency = ::LucencyType::Impenetrable;
    ::ExistType exist = ::ExistType::Single;
    bool canBack = true;
    int refreshes = 0;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

struct WindowSetup {
    std::string name;
    ::WindowType type = ::WindowType::Popup;
    ::DisplayType display = ::DisplayType::Cover;
    ::LucencyType lucency = ::LucencyType::Impenetrable;
    ::ExistType exist = ::ExistType::Single;
    bool canBack = true;
    // Seconds of the show and hide states; 0 makes a window without an animator.
    float showSeconds = 0;
    float hideSeconds = 0;
};

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::Screen::SetSize(1080, 1920);
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        static const bool registered = [] {
            RegisterWindowStack();
            return true;
        }();
        (void)registered;
        // The windows draw the built pictures, as in the game once its "ui"
        // bundle has loaded: every name a prefab uses resolves, nine-sliced.
        static const std::string atlases = [] {
            auto bytes = ph::FileBytes::Read(std::string(PAIRHEAP_BUILD_DATA_DIR) + "/ui");
            if (!bytes) return bytes.Error();
            auto bundle = ph::AssetBundle::LoadFromBytes(std::move(bytes).Value(), "ui");
            if (!bundle) return bundle.Error();
            auto done = ph::UiAssets::RegisterBundleAtlases(*bundle);
            return done ? std::string() : done.Error();
        }();
        ASSERT_EQ(atlases, "") << "the pipeline writes the ui bundle";
        HostLanguageCodes::SetSource([] { return HostLanguageCodes::FromLocaleText("en_US"); });
        ph::Settings settings = ph::Settings::Current();
        settings.dataDir = PAIRHEAP_BUILD_DATA_DIR;
        ph::Settings::SetCurrent(settings);
        ResourceManager::SetResourcesRoot(std::string(PAIRHEAP_BUILD_DATA_DIR) + "/resources");
        manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(UIManager::Instance(), manager);
        masks = UIMaskManager::Instance();
    }
    void TearDown() override {
        ph::Engine::Reset();
        HostLanguageCodes::SetSource({});
        ph::Time::SetTimeScale(1);
        ph::Screen::SetSize(1080, 1920);
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) ph::Engine::Frame();
    }
    // Runs frames until `done` holds (at most `limit`); true when it did.
    template <typename Done>
    static bool FramesUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) ph::Engine::Frame();
        return done();
    }

    // A registered test window of that setup, under the layer of its type.
    TestWindow* MakeWindow(const WindowSetup& setup) {
        ph::Node* node = ph::Engine::GetScene().CreateNode(setup.name, manager->windows);
        ph::RectTransform::Of(*node).SetFillParent();
        if (setup.showSeconds > 0 || setup.hideSeconds > 0) {
            auto* animator = node->AddComponent<ph::Animator>();
            animator->SetController(Controller(setup.showSeconds, setup.hideSeconds));
        }
        auto* window = node->AddComponent<TestWindow>();
        window->className = setup.name;
        window->type = setup.type;
        window->display = setup.display;
        window->lucency = setup.lucency;
        window->exist = setup.exist;
        window->canBack = setup.canBack;
        manager->InitWindow(window);
        return window;
    }

    // Show and hide states of the given lengths behind "show" and "hide".
    static std::shared_ptr<const ph::AnimatorController> Controller(float show, float hide) {
        const nlohmann::json json = {
            {"default", "Idle"},
            {"parameters",
             {{{"name", "show"}, {"type", "Trigger"}}, {{"name", "hide"}, {"type", "Trigger"}}}},
            {"states",
             {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
              {{"name", "Show"}, {"length", show}},
              {{"name", "Shown"}, {"length", 1.0}, {"loop", true}},
              {{"name", "Hide"}, {"length", hide}},
              {{"name", "Hidden"}, {"length", 1.0}, {"loop", true}}}},
            {"transitions",
             {{{"from", "*"}, {"to", "Show"}, {"trigger", "show"}},
              {{"from", "Show"}, {"to", "Shown"}, {"exitTime", 1.0}},
              {{"from", "*"}, {"to", "Hide"}, {"trigger", "hide"}},
              {{"from", "Hide"}, {"to", "Hidden"}, {"exitTime", 1.0}}}}};
        auto parsed = ph::AnimatorController::FromJson(json, "TestWindow");
        EXPECT_TRUE(parsed) << parsed.Error();
        return std::make_shared<const ph::AnimatorController>(std::move(parsed).Value());
    }

    bool IsOpen(const UIIBaseWindow* window) const {
        return std::find(manager->showWindows.begin(), manager->showWindows.end(), window) !=
               manager->showWindows.end();
    }

    // A node of that name below the UI root, inactive ones too.
    ph::Node* FindInTree(std::string_view name) const {
        std::vector<ph::Node*> open{manager->uiRoot};
        while (!open.empty()) {
            ph::Node* node = open.back();
            open.pop_back();
            if (node->Name() == name) return node;
            for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
        }
        return nullptr;
    }

    UIManager* manager = nullptr;
    UIMaskManager* masks = nullptr;
};
