// What the UI costs per frame, headless: a canvas of 500 elements (images
// from three atlases and texts, in a scrolling grid under a mask) laid out
// and batched into a draw list, alone and as part of a whole frame (two
// layout rebuilds, the dispatcher's hit test, the draw list); and a HUD-like
// screen of about 30 elements with the draws it takes as a counter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ui.h"

namespace {

using namespace ph;

std::shared_ptr<Texture> Atlas(const std::string& name) {
    return Texture::FromImage(name, Image(256, 256, {255, 255, 255, 255}));
}

RectTransform* Box(Node* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    RectTransform* rt = RectTransform::Create("e", parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

Canvas* Start() {
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    Screen::SetSize(1080, 1920);
    Node* n = Engine::GetScene().CreateNode("UICanvas");
    auto* canvas = n->AddComponent<Canvas>();
    n->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    n->AddComponent<InputDispatcher>();
    return canvas;
}

// 500 elements: rows of panels, each with an icon, a badge and a label, as
// a shop list would be, inside a masked scroll area; every fifth is a text.
void BuildGrid(Canvas& canvas) {
    std::shared_ptr<Texture> atlases[3] = {Atlas("panels"), Atlas("icons"), Atlas("badges")};
    RectTransform* area = Box(canvas.GetNode(), {0.5f, 0.5f}, {0, 0}, {1040, 1880});
    area->GetNode()->AddComponent<RectMask2D>();
    int made = 0;
    for (int row = 0; made < 500; ++row) {
        for (int col = 0; col < 5 && made < 500; ++col) {
            const Vec2 at{-420 + col * 210.0f, 880 - row * 95.0f};
            if (made % 5 == 4) {
                RectTransform* rt = Box(area->GetNode(), {0.5f, 0.5f}, at, {190, 40});
                auto* t = rt->GetNode()->AddComponent<Text>();
                t->SetFontSize(30);
                t->SetAlignment(TextAnchor::MiddleCenter);
                t->SetText(made % 10 == 4 ? "x" + std::to_string(made)
                                          : "金币 " + std::to_string(made));
            } else {
                RectTransform* rt = Box(area->GetNode(), {0.5f, 0.5f}, at, {190, 85});
                auto* img = rt->GetNode()->AddComponent<UiImage>();
                const auto& tex = atlases[made % 3];
                img->SetSprite(Sprite::Create("s", tex, {float(made % 8) * 32, 0, 32, 32}));
            }
            ++made;
        }
    }
}

void BM_Layout500AndBatch(benchmark::State& state) {
    Canvas* canvas = Start();
    BuildGrid(*canvas);
    Engine::Frame();
    DrawList2D list;
    UiStats stats;
    for (auto _ : state) {
        list.Clear();
        UiSystem::Instance().RebuildLayout();
        stats = UiSystem::Instance().BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["elements"] = static_cast<double>(stats.graphics + stats.culled);
    state.counters["draws"] = static_cast<double>(stats.drawCalls);
    Engine::Reset();
}
BENCHMARK(BM_Layout500AndBatch)->Unit(benchmark::kMicrosecond);

// A whole frame of the same canvas: both layout rebuilds, the pointer's hit
// test over a button-less grid, then the draw list as the render step fills it.
void BM_Frame500(benchmark::State& state) {
    Canvas* canvas = Start();
    BuildGrid(*canvas);
    Input::Queue(InputEvent::MouseMove({540, 960}));
    Engine::Frame();
    DrawList2D list;
    for (auto _ : state) {
        list.Clear();
        Engine::Frame();
        UiSystem::Instance().BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    Engine::Reset();
}
BENCHMARK(BM_Frame500)->Unit(benchmark::kMicrosecond);

// The HUD: a top bar with six icons and their counts, a clock with a
// radial fill and its time bar (a slider), the level and multiplier texts,
// three prop buttons with counts and lock badges, a pause button, a frost
// overlay, and the result tray.
void BM_Hud(benchmark::State& state) {
    Canvas* canvas = Start();
    Node* root = canvas->GetNode();
    auto hud = Atlas("hud");
    auto sprite = [&](int i) { return Sprite::Create("s", hud, {float(i % 8) * 32, 0, 32, 32}); };
    auto image = [&](Node* parent, Vec2 anchor, Vec2 at, Vec2 size, int s) {
        auto* img = Box(parent, anchor, at, size)->GetNode()->AddComponent<UiImage>();
        img->SetSprite(sprite(s));
        return img;
    };
    auto text = [&](Node* parent, Vec2 anchor, Vec2 at, const std::string& s) {
        auto* t = Box(parent, anchor, at, {160, 50})->GetNode()->AddComponent<Text>();
        t->SetFontSize(36);
        t->SetText(s);
        return t;
    };
    UiImage* bar = image(root, {0.5f, 1}, {0, -100}, {1080, 200}, 0);
    for (int i = 0; i < 3; ++i) {
        image(bar->GetNode(), {0.5f, 0.5f}, {-400 + i * 300.0f, 0}, {80, 80}, 1 + i);
        text(bar->GetNode(), {0.5f, 0.5f}, {-300 + i * 300.0f, 0}, std::to_string(120 * i));
    }
    UiImage* clock = image(root, {0.5f, 1}, {0, -280}, {120, 120}, 4);
    clock->SetImageType(ImageType::Filled);
    clock->SetFillAmount(0.6f);
    text(clock->GetNode(), {0.5f, 0.5f}, {0, -90}, "01:25");
    UiImage* timeBar = image(root, {0.5f, 1}, {0, -380}, {600, 24}, 5);
    RectTransform* fill = RectTransform::Create("Fill", timeBar->GetNode());
    fill->SetSizeDelta({0, 0});
    fill->GetNode()->AddComponent<UiImage>()->SetSprite(sprite(6));
    auto* slider = timeBar->GetNode()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetInteractable(false);
    slider->SetValue(0.7f);
    text(root, {0, 1}, {120, -260}, "Level 12");
    text(root, {1, 1}, {-120, -260}, "X3");
    image(root, {1, 1}, {-120, -330}, {90, 90}, 7);  // multiplier ring
    for (int i = 0; i < 3; ++i) {
        UiImage* b = image(root, {0.5f, 0}, {-300 + i * 300.0f, 160}, {200, 200}, 1);
        b->GetNode()->AddComponent<Button>();
        image(b->GetNode(), {0.5f, 0.5f}, {0, 10}, {100, 100}, 2 + i);
        image(b->GetNode(), {1, 1}, {-20, -20}, {50, 50}, 5);  // count badge
        text(b->GetNode(), {1, 1}, {-20, -20}, std::to_string(i + 1));
    }
    image(root, {0, 1}, {70, -100}, {100, 100}, 3)->GetNode()->AddComponent<Button>();  // pause
    image(root, {0.5f, 0}, {0, 500}, {900, 260}, 0);                                    // tray
    UiImage* frost = image(root, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, 6);
    frost->SetColor({1, 1, 1, 0});  // faded out: not drawn
    Engine::Frame();
    DrawList2D list;
    UiStats stats;
    for (auto _ : state) {
        list.Clear();
        UiSystem::Instance().RebuildLayout();
        stats = UiSystem::Instance().BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["elements"] = static_cast<double>(stats.graphics + stats.culled);
    state.counters["draws"] = static_cast<double>(stats.drawCalls);
    if (stats.drawCalls > 10) state.SkipWithError("the HUD takes more than 10 draws");
    Engine::Reset();
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
