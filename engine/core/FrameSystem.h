// FrameSystem: an engine service that takes part in Engine::Frame (routines,
// tweens, animators, physics, input, render, host callbacks). A service
// installs itself the first time it is used; Engine::Reset resets it.
#pragma once

namespace ph {

class Component;
class Node;

// The steps of a frame that services take part in, in frame order. The
// steps the scene runs itself (Start/Update, LateUpdate, destroy) sit between
// them; Engine::Frame writes the whole order.
enum class FramePhase {
    Input,          // 2: poll pointer, keys, text
    UiInput,        // 2b: the UI turns this frame's pointer into control events
    HostCallbacks,  // 3: deliver host callbacks and network completions
    Physics,        // 4: fixed steps, then trigger events
    Routines,       // 6: resume routines waiting for a frame or for time
    Tweens,         // 7a: advance tweens
    Animators,      // 7b: advance animators
    UiDraw,         // 9a: the UI lays itself out and fills the 2D overlay
    Render,         // 9b: draw (absent headless)
    EndOfFrame,     // 10: resume routines waiting for the end of the frame
    Count
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Runs this service's work for one step of the frame.
    virtual void Step(FramePhase phase) = 0;
    // Drops all state; called by Engine::Reset after the scene is gone.
    virtual void Reset() {}
    // A component was disabled or is being destroyed (routines stop here).
    virtual void ComponentStopped(Component& component) { (void)component; }
    // A node is being destroyed; anything that points at it must let go.
    virtual void NodeDestroyed(Node& node) { (void)node; }
};

}  // namespace ph
