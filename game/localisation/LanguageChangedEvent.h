// LanguageChangedEvent: an event without arguments, a list of listeners each
// added under the object it belongs to. The localised components add their
// refresh while enabled and take it away when disabled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class LanguageChangedEvent {
public:
    using Listener = std::function<void()>;

    // Appends `listener` under `owner`; an owner may add more than one. An
    // empty listener is ignored.
    void Add(const void* owner, Listener listener);
    // Takes away the listener of `owner` added last; false when it has none.
    bool Remove(const void* owner);
    // Calls the listeners in the order they were added. A listener added
    // during the call is first called next time; one removed during the call
    // (by an earlier listener) is not called, so a component that goes away
    // on the way is never reached.
    void Raise();
    // Number of listeners.
    std::size_t Count() const { return listeners_.size(); }
    // True when `owner` has at least one listener.
    bool Contains(const void* owner) const;
    // Takes away every listener.
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    std::uint64_t nextId_ = 1;
};
