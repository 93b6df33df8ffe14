/*
 * Hooks rendering into the engine's frame and reset through one lazily installed instance.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace ph {

RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    static bool installed = false;
    if (!installed) {
        // Set before Install, so that a nested call to Instance returns the system instead of
        // installing it twice.
        installed = true;
        Engine::Install(system);
    }
    return system;
}

void RenderSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    if (Renderer* r = Renderer::Current()) r->Render();
}

void RenderSystem::Reset() {
    RenderSettings::Reset();
    if (Renderer* r = Renderer::Current()) r->Overlay().Clear();
}

}  // namespace ph
