// EglOffscreen: a GL context without any display, through EGL: Mesa's
// surfaceless platform first, then an EGL device, then the default display.
// The context is made current with no surface (or a 1 x 1 pbuffer where
// surfaceless contexts are missing); the renderer draws into its own
// framebuffer. Runs where there is no X server and no GPU (Mesa llvmpipe).
// The display is terminated with the last context, which joins the driver's
// worker threads; the driver library itself stays loaded (GlDriverPin).
// Internal to engine/app.
#pragma once

#include <memory>

#include "engine/app/GlContext.h"
#include "engine/core/Result.h"

namespace ph {

class EglOffscreen final : public GlContext {
public:
    // An OpenGL 3.3 core context, or OpenGL ES 3.0 with `gles`; a failure
    // says which EGL step refused.
    static Result<std::unique_ptr<EglOffscreen>> Create(bool gles, int width, int height);
    ~EglOffscreen() override;

    void SwapBuffers() override {}
    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    bool Gles() const override { return gles_; }

    struct Handles;
    explicit EglOffscreen(std::unique_ptr<Handles> handles, bool gles, int width, int height);

private:
    std::unique_ptr<Handles> handles_;
    bool gles_;
    int width_;
    int height_;
};

}  // namespace ph
