// App: the program's outer shell: the window and GL context (or none), the
// main loop's one frame, and the application services game code asks for.
//
// One frame, App::RunFrame:
//   1. deliver what the platform said between frames: quit requests, window
//      size changes, pause and resume; pointer, key and text events are
//      queued for Input (rolled over in the input step of Engine::Frame)
//   2. Engine::Frame (the renderer draws in its render step when there is one)
//   3. show the frame (window) and sleep out the rest of the frame to
//      Time::TargetFrameRate (window only; headless and offscreen run flat out)
//
// Modes: Window (SDL2 window, OpenGL 3.3 core or ES 3.0), Offscreen (EGL
// without a display, frames drawn into the renderer's framebuffer of the
// configured size; for screenshots and tests) and Headless (no GL at all, no
// renderer: game logic and physics in fixed 1/60 s steps).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/AppConfig.h"
#include "engine/app/DeviceInfo.h"
#include "engine/core/Result.h"

namespace ph {

class Renderer;

class App {
public:
    // Starts the app in `config.mode`. A failure (no display for a window,
    // no EGL, a GL the renderer cannot use) says which step failed and leaves
    // nothing behind. At most one app exists at a time.
    static Result<std::unique_ptr<App>> Create(AppConfig config);
    // The running app, or null.
    static App* Current();

    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Ends the app: renderer, context and window go, in that order.
    ~App();

    // Runs one frame of the main loop (see above).
    void RunFrame();
    // True once the player closed the window or the game called Quit.
    bool ShouldQuit() const { return quit_; }
    AppMode Mode() const { return config_.mode; }
    const AppConfig& Config() const { return config_; }
    // The renderer; null when headless.
    Renderer* GetRenderer() const;
    // Called between frames with true when the app goes to the background
    // (window minimised, focus lost) and false when it comes back.
    void SetPauseListener(std::function<void(bool paused)> listener) {
        pauseListener_ = std::move(listener);
    }
    bool Paused() const { return paused_; }

    // --- application services (usable with or without a running app) -------
    // Asks the running app to stop after this frame.
    static void Quit();
    // Opens a web or store address in the desktop's browser or store. Only
    // http, https and market addresses are accepted; the opener is started
    // without a shell.
    static Result<void> OpenUrl(std::string_view address);
    // The product name, company name and version of the build.
    static std::string ProductName();
    static std::string CompanyName();
    static std::string Version();
    // The application's package identifier (the settings' packageId).
    static std::string Identifier();
    // The machine, its graphics device and its screen.
    static DeviceInfo Device();

    struct Platform;

private:
    App(AppConfig config, std::unique_ptr<Platform> platform);
    void PumpEvents();
    void SetPaused(bool paused);

    AppConfig config_;
    std::unique_ptr<Platform> platform_;
    std::function<void(bool)> pauseListener_;
    bool quit_ = false;
    bool paused_ = false;
};

}  // namespace ph
