// RenderStats: what the last frame cost the GPU side, for the benchmark, the
// debug overlay and tests that keep the draw count down.
#pragma once

#include <cstdint>

namespace ph {

struct RenderStats {
    // Every GL draw call of the frame, all passes together.
    int drawCalls = 0;
    // Draws into the shadow map (one per merged chunk of casters and one per
    // other distinct casting mesh; none when the map from the last frame
    // still holds).
    int shadowDrawCalls = 0;
    // Opaque mesh draws of all cameras (one per merged chunk, one per other
    // distinct mesh and material).
    int opaqueDrawCalls = 0;
    // Transparent meshes, sprites, particles and world text.
    int transparentDrawCalls = 0;
    // The 2D overlay.
    int overlayDrawCalls = 0;
    // Mesh instances drawn by the cameras (not counting the shadow pass).
    int meshInstances = 0;
    // Triangles submitted, all passes.
    std::int64_t triangles = 0;
    int cameras = 0;
    // Meshes and textures (re)uploaded this frame.
    int meshUploads = 0;
    int textureUploads = 0;
    // Chunks of merged small meshes written to the GPU this frame (none
    // while nothing merged moves or changes).
    int mergedUploads = 0;
    // Nothing that casts shadows changed, so last frame's shadow map served.
    bool shadowMapReused = false;
};

}  // namespace ph
