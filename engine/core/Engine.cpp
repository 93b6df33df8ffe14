#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace ph {

namespace {
struct EngineState {
    std::vector<FrameSystem*> systems;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    double fixedFrameStep = 0;
    bool inFrame = false;
    bool clockStarted = false;
    std::chrono::steady_clock::time_point lastFrame{};

    // At process exit the services may already be gone (they are statics of
    // their own), so whatever is left in the scene goes without telling them.
    ~EngineState() {
        systems.clear();
        scene.reset();
    }
};

EngineState& State() {
    static EngineState state;
    return state;
}

void RunPhase(FramePhase phase) {
    // Index loop: a service may install another one while it steps.
    auto& systems = State().systems;
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->Step(phase);
}

double NextDelta(EngineState& s) {
    if (s.fixedFrameStep > 0) return s.fixedFrameStep;
    const auto now = std::chrono::steady_clock::now();
    double delta = 0;
    if (s.clockStarted) delta = std::chrono::duration<double>(now - s.lastFrame).count();
    s.lastFrame = now;
    s.clockStarted = true;
    return delta;
}
}  // namespace

Scene& Engine::GetScene() {
    return *State().scene;
}

void Engine::Frame() {
    EngineState& s = State();
    s.inFrame = true;
    Scene& scene = *s.scene;

    // 1. begin frame: read the clock, apply the time scale
    Time::BeginFrame(NextDelta(s));
    // 2. poll input (pointer, keys, text)
    RunPhase(FramePhase::Input);
    //    then the UI sends pointer events to its controls, so a button's
    //    click runs before the updates of step 5
    RunPhase(FramePhase::UiInput);
    // 3. deliver host callbacks and network completions queued since the last frame
    RunPhase(FramePhase::HostCallbacks);
    // 4. physics: fixed steps of scaled time, then trigger enter/exit events
    RunPhase(FramePhase::Physics);
    // 5. Start of new components, then Update of active components
    scene.RunStarts();
    scene.RunUpdates();
    // 6. resume routines waiting for the next frame or for time
    RunPhase(FramePhase::Routines);
    // 7. advance tweens, then animators
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animators);
    // 8. LateUpdate (the path movers run here, after the other updates)
    scene.RunLateUpdates();
    // 9. render (no renderer is installed headless): the UI lays itself out
    //    and fills the 2D overlay, then the renderer draws
    RunPhase(FramePhase::UiDraw);
    RunPhase(FramePhase::Render);
    // 10. resume routines waiting for the end of the frame
    RunPhase(FramePhase::EndOfFrame);
    // 11. destroy what was asked to be destroyed
    scene.RunDestroys(Time::TimeSinceStart());

    s.inFrame = false;
}

void Engine::SetFixedFrameStep(double seconds) {
    State().fixedFrameStep = std::max(0.0, seconds);
}

void Engine::Reset() {
    EngineState& s = State();
    // Destroying the old scene calls back into the services (and into game
    // code that may still ask for the scene), so it is emptied while it is
    // still current and the services are reset only once it is gone.
    s.scene->DestroyAll();
    s.scene.reset();
    for (FrameSystem* system : s.systems) system->Reset();
    s.scene = std::make_unique<Scene>();
    s.fixedFrameStep = 0;
    s.clockStarted = false;
    s.inFrame = false;
    Time::Reset();
    Random::ReseedFromClock();
}

void Engine::Install(FrameSystem& system) {
    auto& systems = State().systems;
    if (std::find(systems.begin(), systems.end(), &system) == systems.end())
        systems.push_back(&system);
}

void Engine::NotifyComponentStopped(Component& component) {
    for (FrameSystem* system : State().systems) system->ComponentStopped(component);
}

void Engine::NotifyNodeDestroyed(Node& node) {
    for (FrameSystem* system : State().systems) system->NodeDestroyed(node);
}

bool Engine::InFrame() {
    return State().inFrame;
}

}  // namespace ph
