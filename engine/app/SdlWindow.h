// SdlWindow: the game's window with its GL context (OpenGL 3.3 core, or
// OpenGL ES 3.0), through SDL2. Internal to engine/app: nothing outside it
// sees an SDL type.
#pragma once

#include <memory>
#include <string>

#include "engine/app/GlContext.h"
#include "engine/core/Result.h"
#include "engine/input/SdlInputEvents.h"

struct SDL_Window;

namespace ph {

class SdlWindow final : public GlContext {
public:
    // Opens a window of `width` x `height` screen coordinates; a failure
    // carries SDL's reason (no display, no GL 3.3).
    static Result<std::unique_ptr<SdlWindow>> Create(const std::string& title, int width,
                                                     int height, bool gles, bool vsync);
    ~SdlWindow() override;

    void SwapBuffers() override;
    int PixelWidth() const override;
    int PixelHeight() const override;
    bool Gles() const override { return gles_; }

    // Window size in screen coordinates and in pixels, for input mapping.
    SdlSurfaceSize SurfaceSize() const;
    // Dots per inch of the window's display, 0 when SDL cannot tell.
    float Dpi() const;
    // Shows or hides the on-screen keyboard / IME for text entry.
    void SetTextInput(bool on);

    SdlWindow(SDL_Window* window, void* context, bool gles);

private:
    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    bool gles_;
    bool textInput_ = false;
};

}  // namespace ph
