/*
 * Opens an SDL window with a GL context and answers questions about its size and density. Create
 * runs in a fixed order: hints, video start, GL attributes, window, context, then swap interval.
 * Once the window exists the object owns it and the context, so later failures are cleaned up by
 * the destructor. Sizes are asked of SDL on every call, so a resize needs no bookkeeping here.
 */
#include "engine/app/SdlWindow.h"

#include "engine/app/GlDriverPin.h"

#include <SDL.h>

namespace ph {

SdlWindow::SdlWindow(SDL_Window* window, void* context, bool gles)
    : window_(window), context_(context), gles_(gles) {}

// Undoes Create backwards: the context goes before its window, and both before SDL shuts down. A
// null context, left by a failed Create, is skipped.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const std::string& title, int width,
                                                     int height, bool gles, bool vsync) {
    // Fingers arrive as touches; mouse events SDL would make from them, and
    // touches it would make from the mouse, would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("window: SDL cannot start video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer and copies the result
    // here, so the window needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        // The message is copied first because shutting SDL down may clear it.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        return Fail("window: SDL cannot open a window: " + error);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Wrapped before the null check so that a missing context still closes the window on return.
    auto result = std::make_unique<SdlWindow>(window, context, gles);
    if (!context)
        return Fail(std::string("window: no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                    " context: " + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, context) != 0)
        return Fail(std::string("window: the GL context cannot be made current: ") +
                    SDL_GetError());
    // Creating the context has loaded the driver, so it can be found and pinned now.
    PinLoadedGlDrivers();
    // Adaptive vsync first; plain vsync where it is missing.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    // SDL may start with text input on. Turning it off matches textInput_, which starts false;
    // otherwise SetTextInput(false) would return early and leave it on.
    SDL_StopTextInput();
    return result;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

SdlSurfaceSize SdlWindow::SurfaceSize() const {
    SdlSurfaceSize s;
    SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(window_, &s.pixelWidth, &s.pixelHeight);
    // Every size returned is at least 1, so callers can divide by it. The window size is raised
    // first because a missing pixel size falls back to it: 540 wide with 0 pixels becomes 540
    // pixels, a scale of 1.
    if (s.windowWidth < 1) s.windowWidth = 1;
    if (s.windowHeight < 1) s.windowHeight = 1;
    if (s.pixelWidth < 1) s.pixelWidth = s.windowWidth;
    if (s.pixelHeight < 1) s.pixelHeight = s.windowHeight;
    return s;
}

float SdlWindow::Dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

void SdlWindow::SetTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace ph
