// DemoScene: a small Pairheap-like scene made only from engine parts: the
// warm floor with its vignette, the tray walls, a heap of toy items built from
// primitives, the light from the upper left, a star burst and a sparkle, and
// overlay text. The render demo shows it; the render benchmark and tests
// build their own smaller scenes.
#pragma once

#include <memory>

#include "engine/render/render.h"

namespace demo {

struct DemoScene {
    ph::Camera* camera = nullptr;
    ph::Light* light = nullptr;
    std::shared_ptr<ph::Font> bold;
    std::shared_ptr<ph::Font> regular;
};

// Builds the scene into the running engine scene; `itemCount` items.
DemoScene BuildDemoScene(int itemCount);
// Adds this frame's overlay (title and a few lines of text) to `list`.
void DrawDemoOverlay(const DemoScene& scene, ph::DrawList2D& list, int width, int height);

}  // namespace demo
