/*
 * Brings up the window or offscreen context with its renderer, drives one frame of the main loop,
 * and answers application queries from game code. Create fills a Platform step by step and only
 * then publishes the app through the file's current pointer, which the static services read.
 * RunFrame pumps SDL events into quit, pause, resize and queued input, then runs the engine's
 * frame, and with a window swaps and paces. The static services work without an app too, falling
 * back to defaults.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/app/EglOffscreen.h"
#include "engine/app/FramePacer.h"
#include "engine/app/SdlWindow.h"
#include "engine/app/UrlOpener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlAccelerometer.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#ifndef PAIRHEAP_VERSION
#define PAIRHEAP_VERSION "0.0.0"
#endif

namespace ph {

namespace {
// Set as Create's last step and cleared by the destructor; not owned here, since the caller of
// Create holds the app.
App* current = nullptr;
// Filled by the first Device call and reused for the rest of the run; Device adds graphics and
// screen values to a copy.
DeviceInfo cachedSystem;
bool systemQueried = false;
}  // namespace

// What the app runs on: a window or an offscreen context (or nothing) and
// the renderer in it. The renderer is declared last so it goes first.
struct App::Platform {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlAccelerometer> accelerometer;  // with a window, where there is one
    std::unique_ptr<EglOffscreen> offscreen;
    std::unique_ptr<Renderer> renderer;
    FramePacer pacer;
    ~Platform() {
        // The explicit resets fix the order whatever the member order: the renderer goes while the
        // context it was created in still exists.
        renderer.reset();
        accelerometer.reset();
        offscreen.reset();
        window.reset();
    }
};

App::App(AppConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)) {}

App::~App() {
    platform_.reset();
    UrlOpener::Reap();
    if (current == this) current = nullptr;
}

Result<std::unique_ptr<App>> App::Create(AppConfig config) {
    if (current) return Fail("app: one is running already");
    if (config.width < 1 || config.height < 1)
        return Fail("app: a size of " + std::to_string(config.width) + "x" +
                    std::to_string(config.height) + " is not a screen");
    if (config.version.empty()) config.version = PAIRHEAP_VERSION;
    // A negative step asks for the mode's default: -1 becomes 0 in a window, where RunFrame then
    // sets no fixed step, and 1/60 s in the other modes. An explicit 0 is kept.
    if (config.fixedFrameStep < 0)
        config.fixedFrameStep = config.mode == AppMode::Window ? 0.0 : 1.0 / 60.0;

    // Local until everything has succeeded, so any early return below also destroys the window or
    // context already made.
    auto platform = std::make_unique<Platform>();
    RendererConfig rc;
    rc.profile = config.gles ? ShaderProfile::Es30 : ShaderProfile::Desktop33;
    rc.msaaSamples = config.msaaSamples;
    rc.shadowMapSize = config.shadowMapSize;
    switch (config.mode) {
        case AppMode::Headless:
            // No renderer is created in this mode, so the configured size goes to Screen directly.
            Screen::SetSize(config.width, config.height);
            break;
        case AppMode::Offscreen: {
            Result<std::unique_ptr<EglOffscreen>> egl =
                EglOffscreen::Create(config.gles, config.width, config.height);
            if (!egl) return Fail("app: " + egl.Error());
            platform->offscreen = std::move(egl).Value();
            rc.width = config.width;
            rc.height = config.height;
            // Nothing paces an offscreen run but the renderer itself: each
            // frame is waited for before the next, and within a frame about
            // 16 000 triangles (or one merged chunk: some 4 MB of llvmpipe's
            // binned scene) at a time; unbounded, the driver queued frame
            // after frame and the run took from a quarter to well over a
            // gigabyte. A window's swap paces it instead: none there.
            rc.framesInFlight = 1;
            // Only a negative budget picks the default: -1 gives 16000, while 0 and 5000 pass
            // through unchanged.
            rc.queuedTriangleBudget =
                config.queuedTriangleBudget < 0 ? 16000 : config.queuedTriangleBudget;
            Result<std::unique_ptr<Renderer>> r = Renderer::Create(rc);
            if (!r) return Fail("app: " + r.Error());
            platform->renderer = std::move(r).Value();
            break;
        }
        case AppMode::Window: {
            Result<std::unique_ptr<SdlWindow>> w = SdlWindow::Create(
                config.title, config.width, config.height, config.gles, config.vsync);
            if (!w) return Fail("app: " + w.Error());
            platform->window = std::move(w).Value();
            // The window's size in pixels, not the configured one, as the two can differ on a
            // high-density display.
            rc.width = platform->window->PixelWidth();
            rc.height = platform->window->PixelHeight();
            rc.presentToWindow = true;
            // Here a negative budget becomes 0, not the 16000 used offscreen.
            rc.queuedTriangleBudget = std::max(0, config.queuedTriangleBudget);
            Result<std::unique_ptr<Renderer>> r = Renderer::Create(rc);
            if (!r) return Fail("app: " + r.Error());
            platform->renderer = std::move(r).Value();
            Screen::SetDpi(platform->window->Dpi());
            platform->accelerometer = SdlAccelerometer::Open();
            break;
        }
    }
    // Uses new because the constructor is private and out of make_unique's reach.
    std::unique_ptr<App> app(new App(std::move(config), std::move(platform)));
    current = app.get();
    return app;
}

App* App::Current() {
    return current;
}

Renderer* App::GetRenderer() const {
    return platform_->renderer.get();
}

void App::SetPaused(bool paused) {
    // Minimising can bring both a minimise and a focus-loss event; repeats stop here, so the
    // listener hears each change once.
    if (paused == paused_) return;
    paused_ = paused;
    if (pauseListener_) pauseListener_(paused);
}

void App::PumpEvents() {
    SdlWindow* window = platform_->window.get();
    if (!window) return;
    window->SetTextInput(Input::TextInputActive());
    const SdlSurfaceSize size = window->SurfaceSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                // Each continue goes on to the next polled event; only types that break out of
                // this switch reach the translation below.
                continue;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                continue;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                continue;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // A failed resize is logged and the loop carries on.
                        if (auto r = platform_->renderer->Resize(window->PixelWidth(),
                                                                 window->PixelHeight());
                            !r)
                            Log::Error(r.Error());
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetPaused(false);
                        break;
                    default:
                        break;
                }
                continue;
            default:
                break;
        }
        InputEvent translated;
        if (TranslateSdlEvent(event, size, translated)) Input::Queue(std::move(translated));
    }
}

void App::RunFrame() {
    PumpEvents();
    // Engine::Reset drops the fixed step, so it is set again every frame.
    if (config_.fixedFrameStep > 0) Engine::SetFixedFrameStep(config_.fixedFrameStep);
    Engine::Frame();
    if (SdlWindow* window = platform_->window.get()) {
        window->SwapBuffers();
        platform_->pacer.Wait(Time::TargetFrameRate());
    }
    // Runs every frame, and once more in the destructor, in all modes.
    UrlOpener::Reap();
}

void App::Quit() {
    // Only raises the flag: the current frame finishes, and the caller's loop must check
    // ShouldQuit. Without an app it does nothing.
    if (current) current->quit_ = true;
}

Result<void> App::OpenUrl(std::string_view address) {
    return UrlOpener::Open(address);
}

std::string App::ProductName() {
    return current ? current->config_.productName : AppConfig{}.productName;
}
std::string App::CompanyName() {
    return current ? current->config_.companyName : AppConfig{}.companyName;
}
std::string App::Version() {
    return current ? current->config_.version : PAIRHEAP_VERSION;
}
std::string App::Identifier() {
    return Settings::Current().packageId;
}

DeviceInfo App::Device() {
    if (!systemQueried) {
        cachedSystem = DeviceInfo::QuerySystem();
        systemQueried = true;
    }
    // Working on a copy keeps one renderer's device names out of the cache, so a call after the
    // app has ended does not report them.
    DeviceInfo d = cachedSystem;
    if (current && current->platform_->renderer) {
        const Renderer& r = *current->platform_->renderer;
        d.graphicsDeviceName = r.DeviceName();
        d.graphicsDeviceVendor = r.DeviceVendor();
        d.graphicsDeviceVersion = r.DeviceVersion();
    }
    d.screenWidth = Screen::Width();
    d.screenHeight = Screen::Height();
    d.screenDpi = Screen::Dpi();
    return d;
}

}  // namespace ph
