// The render demo: shows the demo scene in a window, or draws it offscreen
// and writes a screenshot. Usage:
//   renderdemo [--offscreen] [--gles] [--frames N] [--screenshot FILE] [--items N] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/renderdemo/DemoScene.h"
#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

int main(int argc, char** argv) {
    ph::AppConfig config;
    // Either variable being set, even to an empty string, selects a window; --offscreen can still
    // override that below.
    config.mode = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ? ph::AppMode::Window
                                                                           : ph::AppMode::Offscreen;
    // A negative count means no limit.
    long frames = -1;
    int items = 60;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option without its value fails this test and ends in the usage text.
        const bool more = i + 1 < argc;
        if (a == "--offscreen") {
            config.mode = ph::AppMode::Offscreen;
        } else if (a == "--gles") {
            config.gles = true;
        } else if (a == "--frames" && more) {
            // Text that does not start with a number reads as 0, which draws no frames.
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--items" && more) {
            items = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (a == "--screenshot" && more) {
            screenshot = argv[++i];
        } else if (a == "--size" && more) {
            // Both numbers must be read: "540x960" gives 2, while "540" gives 1 and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &config.width, &config.height) != 2) {
                std::fprintf(stderr, "renderdemo: --size takes WIDTHxHEIGHT\n");
                return 2;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: renderdemo [--offscreen] [--gles] [--frames N] [--screenshot FILE] "
                "[--items N] [--size WxH]\n");
            return 2;
        }
    }
    // Offscreen there is no window to close, so a run without --frames needs its own end.
    if (config.mode == ph::AppMode::Offscreen && frames < 0) frames = 30;

    ph::Engine::Reset();
    auto app = ph::App::Create(config);
    if (!app) {
        std::fprintf(stderr, "renderdemo: %s\n", app.Error().c_str());
        return 1;
    }
    ph::Time::SetTargetFrameRate(60);
    // The build reads the screen size once for the camera, so it comes after the app is created.
    demo::DemoScene scene = demo::BuildDemoScene(items);
    ph::Renderer* renderer = (*app)->GetRenderer();
    for (long f = 0; !(*app)->ShouldQuit() && (frames < 0 || f < frames); ++f) {
        // The quit test is at the top of the loop, so the current frame is still run.
        if (ph::Input::BackPressed()) ph::App::Quit();
        // The overlay is added anew for each frame, and before RunFrame, so that the frame
        // includes it.
        demo::DrawDemoOverlay(scene, renderer->Overlay(), renderer->Width(), renderer->Height());
        (*app)->RunFrame();
    }
    const ph::RenderStats& s = renderer->Stats();
    std::printf(
        "renderdemo: %s; %d draw calls (%d shadow, %d opaque, %d transparent, %d overlay), %lld "
        "triangles\n",
        renderer->DeviceName().c_str(), s.drawCalls, s.shadowDrawCalls, s.opaqueDrawCalls,
        s.transparentDrawCalls, s.overlayDrawCalls, static_cast<long long>(s.triangles));
    // Taken after the loop, so --frames decides how far the particles have run in the picture.
    if (!screenshot.empty()) {
        if (auto r = renderer->Screenshot(screenshot); !r) {
            std::fprintf(stderr, "renderdemo: %s\n", r.Error().c_str());
            return 1;
        }
        std::printf("renderdemo: wrote %s\n", screenshot.c_str());
    }
    // The scene is cleared while the app still exists; the app itself goes only when main returns.
    // The camera and light pointers in scene must not be used after this.
    ph::Engine::Reset();
    return 0;
}
