// SingletonRegistry: lets go of every single-instance registration whose
// component is destroyed, and of all of them on ph::Engine::Reset, so an
// `Instance` never hands out a component that no longer exists. It watches
// the engine's own destruction notices rather than relying on each manager's
// OnDestroy, which a subclass may override without calling its base.
#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

namespace ph {
class Component;
}

// The engine service behind SingletonComponent's registrations.
class SingletonRegistry : public ph::FrameSystem {
public:
    // Called to forget a registration; sets the class's instance to null.
    using Forget = void (*)();

    // Remembers that `component` is the registered instance behind `forget`.
    // Installs the service on first use.
    static void Register(const ph::Component& component, Forget forget);

    void Step(ph::FramePhase phase) override { (void)phase; }
    void Reset() override;
    void ComponentStopped(ph::Component& component) override;

private:
    struct Entry {
        const ph::Component* component;
        Forget forget;
    };
    std::vector<Entry> entries_;
};
