// The game executable. It runs the game scene in a window, offscreen (for
// screenshots) or headless (logic and physics only, as fast as it can); the
// level start and the autoplay join as the game grows. `--demo-drop N`
// drops N items into the tray to show the heap falling and settling.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "apps/pairheap/AppOptions.h"
#include "apps/pairheap/DemoDrop.h"
#include "engine/anim/anim.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

#ifndef PAIRHEAP_VERSION
#define PAIRHEAP_VERSION "0.0.0"
#endif

namespace {

// Component types that prefabs may name, and asset kinds the resources may
// hold. Registered once, before anything is loaded (a self-registering static
// would be dropped by the linker).
void RegisterTypes() {
    ph::Animator::RegisterComponent();
    ph::PhysicsWorld::RegisterComponents();
    ph::RegisterRenderComponents();
    ph::RegisterRenderAssets();
}

ph::AppMode ModeOf(const AppOptions& options) {
    if (options.headless) return ph::AppMode::Headless;
    if (options.offscreen) return ph::AppMode::Offscreen;
    return ph::AppMode::Window;
}

int Run(const AppOptions& options) {
    ph::Engine::Reset();
    ph::AppConfig config;
    config.mode = ModeOf(options);
    config.version = PAIRHEAP_VERSION;
    if (config.mode != ph::AppMode::Window) {
        // No one is listening: keep the run quiet instead of failing on a
        // machine without a sound device.
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});
    }
    auto app = ph::App::Create(config);
    if (!app) {
        std::fprintf(stderr, "pairheap: %s\n", app.Error().c_str());
        return 1;
    }
    ph::Time::SetTargetFrameRate(60);

    std::unique_ptr<DemoDrop> demo;
    if (options.demoDrop) {
        ph::Result<DemoDrop> built = DemoDrop::Build(*options.demoDrop, 7);
        if (!built) {
            std::fprintf(stderr, "pairheap: %s\n", built.Error().c_str());
            return 1;
        }
        demo = std::make_unique<DemoDrop>(std::move(built).Value());
    }

    const bool window = config.mode == ph::AppMode::Window;
    const long frames = options.frames.value_or(window ? -1 : 600);
    long ran = 0;
    for (; !(*app)->ShouldQuit() && (frames < 0 || ran < frames); ++ran) {
        if (ph::Input::BackPressed()) ph::App::Quit();
        (*app)->RunFrame();
    }

    std::printf("pairheap: ran %ld frames (%.2f s of game time)\n", ran,
                static_cast<double>(ph::Time::TimeSinceStart()));
    if (demo) {
        const DemoDropStats s = demo->Stats();
        std::printf("pairheap: %d items dropped, %d still moving, lowest at y = %.2f\n", s.items,
                    s.awakeBodies, static_cast<double>(s.lowestY));
    }
    if (ph::Renderer* renderer = (*app)->GetRenderer()) {
        const ph::RenderStats& s = renderer->Stats();
        std::printf("pairheap: %d draw calls (%d shadow, %d opaque) in the last frame\n",
                    s.drawCalls, s.shadowDrawCalls, s.opaqueDrawCalls);
        if (!options.screenshot.empty()) {
            if (auto r = renderer->Screenshot(options.screenshot); !r) {
                std::fprintf(stderr, "pairheap: %s\n", r.Error().c_str());
                return 1;
            }
            std::printf("pairheap: wrote %s\n", options.screenshot.c_str());
        }
    } else if (!options.screenshot.empty()) {
        std::fprintf(stderr,
                     "pairheap: --screenshot needs a picture: use --offscreen or a window\n");
        return 2;
    }
    ph::Engine::Reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ph::Result<AppOptions> parsed = AppOptions::Parse(args);
    if (!parsed) {
        std::fprintf(stderr, "pairheap: %s\n", parsed.Error().c_str());
        return 2;
    }
    const AppOptions& options = *parsed;
    if (options.help) {
        std::fputs(AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pairheap %s\n", PAIRHEAP_VERSION);
        return 0;
    }
    try {
        RegisterTypes();
        if (!options.settings.empty()) {
            ph::Result<ph::Settings> settings = ph::Settings::Load(options.settings);
            if (!settings) {
                std::fprintf(stderr, "pairheap: %s\n", settings.Error().c_str());
                return 2;
            }
            ph::Settings::SetCurrent(std::move(settings).Value());
        }
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairheap: %s\n", e.what());
        return 1;
    }
}
