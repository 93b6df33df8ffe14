// GlContext: the seam between the app and the platform's GL: a context made
// current on this thread, and the surface it presents to. The SDL window and
// the EGL offscreen context are the two kinds. Internal to engine/app.
#pragma once

namespace ph {

class GlContext {
public:
    virtual ~GlContext() = default;
    // Shows the frame drawn into the default framebuffer (nothing offscreen).
    virtual void SwapBuffers() = 0;
    // The drawing surface's size in pixels.
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    // True for an OpenGL ES context.
    virtual bool Gles() const = 0;
};

}  // namespace ph
