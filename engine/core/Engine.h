// Engine: owns the scene and the frame. Engine::Frame() is the one place that
// orders the work of a frame; the order is written there and in
// ARCHITECTURE.md, and the two are kept the same.
#pragma once

#include <functional>

#include "engine/core/FrameSystem.h"
#include "engine/core/Scene.h"

namespace ph {

class Engine {
public:
    // The running scene. Valid until the next Reset.
    static Scene& GetScene();

    // Runs one frame. The clock advances by the fixed frame step when one is
    // set (headless runs and tests), otherwise by the wall clock.
    static void Frame();

    // Makes every frame advance the clock by exactly `seconds` of real time;
    // 0 goes back to the wall clock.
    static void SetFixedFrameStep(double seconds);

    // Tears everything down and starts from nothing: destroys the scene
    // (with OnDisable/OnDestroy), resets every installed service, the clock
    // and the shared random generator. Tests call this between cases.
    static void Reset();

    // Adds a service to the frame. `system` must live for the whole run (a
    // static); installing the same one twice is ignored.
    static void Install(FrameSystem& system);

    // Tell every service that a component stopped or a node is going.
    static void NotifyComponentStopped(Component& component);
    static void NotifyNodeDestroyed(Node& node);

    // True while Engine::Frame runs (a callback may ask).
    static bool InFrame();
};

}  // namespace ph
