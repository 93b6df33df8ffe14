#include "game/util/SingletonRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace {
SingletonRegistry& Service() {
    static SingletonRegistry service;
    return service;
}
}  // namespace

void SingletonRegistry::Register(const ph::Component& component, Forget forget) {
    SingletonRegistry& service = Service();
    ph::Engine::Install(service);
    service.entries_.push_back({&component, forget});
}

void SingletonRegistry::Reset() {
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (const Entry& e : entries) e.forget();
}

void SingletonRegistry::ComponentStopped(ph::Component& component) {
    // A stop is also sent when a component is merely disabled; only the
    // notice of its destruction ends the registration.
    if (!component.IsDestroying()) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].component != &component) continue;
        const Forget forget = entries_[i].forget;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        forget();
        return;
    }
}
