// GpuResources: ids for the things the renderer uploads (meshes, textures)
// and the list of those that went away. A mesh or texture is plain memory and
// can live headless; when it is destroyed it only leaves its id here, and the
// renderer, at the start of its next frame with the GL context current, frees
// what it had uploaded for it. Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace ph {

class GpuResources {
public:
    // A new id, never handed out before in this process.
    static std::uint64_t NewId();
    // `id` is gone; its uploads may be freed.
    static void Released(std::uint64_t id);
    // The ids released since the last call; the list starts empty again.
    static std::vector<std::uint64_t> TakeReleased();
    // Whether anybody will ever take the released ids (a renderer exists);
    // without one they are not kept, so a headless run does not collect them.
    static void SetCollecting(bool collecting);
};

}  // namespace ph
