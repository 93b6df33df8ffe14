// RenderSystem: the renderer's place in Engine::Frame. It steps on the render
// phase and draws through the current Renderer when there is one (there is
// none headless, so the step does nothing), and on Engine::Reset it puts the
// scene-level render settings and the overlay back to their start. Internal to
// engine/render.
#pragma once

#include "engine/core/FrameSystem.h"

namespace ph {

class RenderSystem final : public FrameSystem {
public:
    // The one instance, installed into the frame on first use.
    static RenderSystem& Instance();

    void Step(FramePhase phase) override;
    void Reset() override;
};

}  // namespace ph
