/*
 * Registers one frame system with the engine that does nothing per frame and whose Reset clears
 * the static state of the three host controllers.
 */
#include "game/host/HostStateReset.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "game/host/AdController.h"
#include "game/host/AnalysisController.h"
#include "game/host/PlatformController.h"

namespace {

class HostStateResetSystem final : public ph::FrameSystem {
public:
    void Step(ph::FramePhase) override {}
    void Reset() override {
        AdController::ResetState();
        AnalysisController::ResetState();
        PlatformController::ResetState();
    }
};

}  // namespace

void HostStateReset::Ensure() {
    static HostStateResetSystem system;
    static bool installed = false;
    // Later calls return here, so repeated calls to Ensure install the system a single time.
    if (installed) return;
    installed = true;
    ph::Engine::Install(system);
}
