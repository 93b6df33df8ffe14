// Renderer: draws the scene with OpenGL 3.3 core or OpenGL ES 3.0 in the GL
// context the app made current. It exists only when there is a context (never
// headless); while it does, the render step of Engine::Frame draws a frame:
//
//   1. uploads what changed (meshes, textures, glyph pages), frees what went
//   2. the shadow map: casters seen from the main light, fitted to what the
//      main camera sees; redrawn only when a caster, its mesh or the light
//      changed (a heap lying still reuses last frame's map)
//   3. every live camera in depth order: clear, opaque meshes (small ones
//      merged per material, the rest in instanced batches), then
//      transparent meshes, sprites, particles and world text by sorting
//      order and from far to near
//   4. the 2D overlay (UI, debug overlay), then it is emptied
//   5. with a window, the frame is copied to it; the app swaps buffers
//   6. a fence marks the frame; frames older than framesInFlight are waited for
//
// The frame is drawn into the renderer's own framebuffer (multisampled when
// asked), so it can always be read back for screenshots; the single-sample
// copy a multisampled frame is read back through is made on first use.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTypes.h"

namespace ph {

struct RendererConfig {
    // Size of the frame in pixels.
    int width = 1080;
    int height = 1920;
    // The dialect of the current context; it picks the shaders' prelude.
    ShaderProfile profile = ShaderProfile::Desktop33;
    // Samples per pixel for anti-aliasing; 1 is none. Clamped to what the
    // driver offers.
    int msaaSamples = 4;
    // Width and height of the shadow map in texels.
    int shadowMapSize = 1024;
    // Copy each frame to the context's default framebuffer (a window).
    bool presentToWindow = false;
    // Draw small opaque meshes of one material together, one draw per
    // chunk of them, instead of one instanced draw per distinct mesh (see
    // MeshMerger); the picture is the same either way.
    bool mergeSmallMeshes = true;
    // Frames the GPU may still be drawing when the next one starts; the
    // renderer waits for older ones. Without a window nothing else holds
    // the CPU back, and a software driver would keep queueing frames (and
    // their memory) as fast as they are asked for.
    int framesInFlight = 2;
    // A software rasteriser (Mesa's llvmpipe) bins every triangle it is
    // handed before it draws any, so its memory grows with the work queued;
    // offscreen, where nothing paces the CPU, that is whole frames of a
    // heap. Before a draw that would take the triangles queued since the
    // last wait past this many, the renderer waits for the GPU (a single
    // draw larger than this is binned alone). 0 waits only at frame ends.
    int queuedTriangleBudget = 0;
};

class Renderer {
public:
    // Makes the renderer in the current GL context and installs it into the
    // frame. Failures (no context, a GL too old, a shader or framebuffer the
    // driver refuses) say what failed. At most one renderer exists at a time.
    static Result<std::unique_ptr<Renderer>> Create(const RendererConfig& config);
    // The renderer of this run, or null (headless).
    static Renderer* Current();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    // Frees every GL object; the context must still be current.
    ~Renderer();

    // Draws one frame now. The render step calls this; tests and tools may
    // call it between frames.
    void Render();
    // Changes the frame size (the window was resized); Screen follows.
    Result<void> Resize(int width, int height);
    int Width() const;
    int Height() const;
    ShaderProfile Profile() const;
    // Samples per pixel in use.
    int Samples() const;

    // What the last frame cost.
    const RenderStats& Stats() const;
    // Switches the merging of small meshes (RendererConfig::mergeSmallMeshes)
    // from the next frame on.
    void SetMergeSmallMeshes(bool merge);
    bool MergeSmallMeshes() const;
    // Waits until everything asked of the GPU so far is drawn (benchmarks
    // time whole frames with it).
    void Finish();
    // The last frame drawn, rows from the top.
    Result<Image> ReadPixels();
    // Writes the last frame drawn as a PNG file.
    Result<void> Screenshot(const std::string& path);

    // Compiles and links the named shader now (for the context's profile,
    // or for `profile`); a failure carries the compiler's log.
    Result<void> CompileShader(std::string_view name);
    Result<void> CompileShader(std::string_view name, ShaderProfile profile);

    // The overlay drawn over the next frame, emptied after it.
    DrawList2D& Overlay();

    // GL_RENDERER, GL_VENDOR and GL_VERSION of the context.
    const std::string& DeviceName() const;
    const std::string& DeviceVendor() const;
    const std::string& DeviceVersion() const;

    struct Gl;

private:
    explicit Renderer(std::unique_ptr<Gl> gl);
    std::unique_ptr<Gl> gl_;
};

}  // namespace ph
