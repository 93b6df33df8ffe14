// WidgetsTest: a running engine with a fixed 1/60 s frame, a UI canvas with
// an input dispatcher over the reference portrait screen (1080 x 1920, one
// canvas unit per pixel), the widget hooks cleared, and helpers to press
// the pointer the way a player does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/util/widgets/ButtonExtension.h"

class WidgetsTest : public ::testing::Test {
protected:
    static constexpr double Step = 1.0 / 60;

    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(Step);
        ph::Screen::SetSize(1080, 1920);
        ButtonExtension::onClickSoundAction = {};
        ButtonExtension::onClickVibratorAction = {};
        canvas = ph::Engine::GetScene().CreateNode("UICanvas");
        canvas->AddComponent<ph::Canvas>();
        canvas->AddComponent<ph::InputDispatcher>();
    }
    void TearDown() override {
        ph::Engine::Reset();
        ph::Time::SetTimeScale(1);
        ph::Screen::SetSize(1080, 1920);
        ButtonExtension::onClickSoundAction = {};
        ButtonExtension::onClickVibratorAction = {};
    }

    // A 400 x 140 button with a picture in the middle of the screen.
    ph::Button* MakeButton(const std::string& name) {
        ph::RectTransform* rt = ph::RectTransform::Create(name, canvas);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({400, 140});
        rt->GetNode()->AddComponent<ph::UiImage>();
        return rt->GetNode()->AddComponent<ph::Button>();
    }

    static ph::Vec2 Centre() { return {540, 960}; }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) ph::Engine::Frame();
    }
    // Runs frames until `done` or `limit` frames; true when done.
    template <typename Done>
    static bool FramesUntil(Done done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) ph::Engine::Frame();
        return done();
    }

    // Pointer down at `at` and one frame.
    static void PressAt(ph::Vec2 at) {
        ph::Input::Queue(ph::InputEvent::MouseMove(at));
        ph::Input::Queue(ph::InputEvent::MouseDown(at));
        ph::Engine::Frame();
    }
    // Pointer up at `at` and one frame.
    static void ReleaseAt(ph::Vec2 at) {
        ph::Input::Queue(ph::InputEvent::MouseUp(at));
        ph::Engine::Frame();
    }
    static void ClickAt(ph::Vec2 at) {
        PressAt(at);
        ReleaseAt(at);
    }

    ph::Node* canvas = nullptr;
};
