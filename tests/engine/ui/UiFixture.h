// A fixture for UI tests: a clean engine with a fixed frame step on the
// game's 1080 x 1920 screen, helpers to build a canvas and boxes on it, and
// pointer gestures fed through Input the way the app feeds them. Frames are
// real Engine::Frame calls; no renderer exists, so nothing is drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ui.h"

namespace ph::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        Clipboard::SetProvider(nullptr, nullptr);
    }

    // A root overlay canvas scaled from a 1080 x 1920 reference, matched
    // by width, with the input dispatcher on it.
    Canvas* MakeCanvas(const std::string& name = "UICanvas", int sortingOrder = 0) {
        Node* n = Engine::GetScene().CreateNode(name);
        auto* canvas = n->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        n->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
        if (!InputDispatcher::Current()) n->AddComponent<InputDispatcher>();
        return canvas;
    }
    // A box under `parent` with its anchors at one point.
    static RectTransform* Box(const std::string& name, Node* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static UiImage* ImageBox(const std::string& name, Node* parent, Vec2 position, Vec2 size) {
        RectTransform* rt = Box(name, parent, {0.5f, 0.5f}, position, size);
        return rt->GetNode()->AddComponent<UiImage>();
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame();
    }
    // The screen point of a box's centre.
    static Vec2 CentreOf(const RectTransform& rt) {
        const Rect r = rt.ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    static void MouseTo(Vec2 p) {
        Input::Queue(InputEvent::MouseMove(p));
        Frame();
    }
    static void MouseClick(Vec2 p) {
        Input::Queue(InputEvent::MouseMove(p));
        Input::Queue(InputEvent::MouseDown(p));
        Frame();
        Input::Queue(InputEvent::MouseUp(p));
        Frame();
    }
    static void Tap(Vec2 p, int finger = 0) {
        Input::Queue(InputEvent::TouchDown(finger, p));
        Frame();
        Input::Queue(InputEvent::TouchUp(finger, p));
        Frame();
    }
    static void Type(const std::string& text) {
        Input::Queue(InputEvent::TextTyped(text));
        Frame();
    }
    static void PressKey(Key key) {
        Input::Queue(InputEvent::KeyDown(key));
        Frame();
        Input::Queue(InputEvent::KeyUp(key));
        Frame();
    }

    // A 64 x 64 texture of four coloured quarters, and sprites cut from it.
    static std::shared_ptr<Texture> AtlasTexture(const std::string& name) {
        Image pixels(64, 64, {255, 255, 255, 255});
        return Texture::FromImage(name, std::move(pixels));
    }
};

// Texts in a canvas, laid out with the game's face; skips where the face is
// not installed.
class UiTextFixture : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!UiAssets::DefaultFont()) GTEST_SKIP() << "the game's font is not installed";
        canvas_ = MakeCanvas();
    }
    Text* MakeText(const std::string& s, Vec2 size, float fontSize = 40) {
        RectTransform* rt = Box("txt", canvas_->GetNode(), {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt->GetNode()->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
    static UiMesh Mesh(Text& t) {
        UiMesh m;
        t.PopulateMesh(m, {1, 1, 1, 1});
        return m;
    }
    Canvas* canvas_ = nullptr;
};

}  // namespace ph::testing
