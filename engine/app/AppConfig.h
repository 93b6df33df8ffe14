// AppConfig: how the app runs: with a window, headless (no window and no
// GL: game logic and physics only) or offscreen (GL through EGL without a
// display, drawing into a framebuffer of the given size, for screenshots and
// tests), and what it calls itself.
#pragma once

#include <cstdint>
#include <string>

namespace ph {

enum class AppMode : std::uint8_t { Window, Headless, Offscreen };

struct AppConfig {
    AppMode mode = AppMode::Window;
    // The window's size in screen coordinates, or the frame's size in pixels
    // when headless or offscreen (headless uses it as the screen size).
    int width = 540;
    int height = 960;
    std::string title = "Pairheap";
    // Wait for the display's refresh when swapping (windows only).
    bool vsync = true;
    // An OpenGL ES 3.0 context instead of OpenGL 3.3 core.
    bool gles = false;
    // Anti-aliasing samples and shadow-map size for the renderer.
    int msaaSamples = 4;
    int shadowMapSize = 1024;
    // Seconds every frame advances the clock; 0 follows the wall clock and a
    // negative value takes the mode's default: 1/60 headless and offscreen
    // (as fast as the machine goes), the wall clock with a window.
    double fixedFrameStep = -1;
    // Triangles the renderer queues before it waits for the GPU (see
    // RendererConfig::queuedTriangleBudget); 0 never waits within a frame and
    // a negative value takes the mode's default: 16 000 offscreen, where
    // nothing else paces the CPU, none with a window.
    int queuedTriangleBudget = -1;
    // What App::ProductName, CompanyName and Version report.
    std::string productName = "Pairheap";
    std::string companyName = "Pairheap";
    std::string version;  // empty: the build's version
};

}  // namespace ph
