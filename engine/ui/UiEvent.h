// UiEvent: a list of listeners called in the order they were added (a
// button's onClick, a toggle's onValueChanged). A listener may add or remove
// listeners, itself included, while the event runs; the change takes effect
// from the next Invoke. Empty callbacks are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ph {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    // A handle for RemoveListener; 0 is never handed out.
    using Id = std::uint32_t;

    // Adds `listener` at the end; returns its handle.
    Id AddListener(Listener listener) {
        const Id id = ++lastId_;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // Removes the listener of `id`; unknown ids are ignored.
    void RemoveListener(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Calls every listener with `args`.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id lastId_ = 0;
};

}  // namespace ph
