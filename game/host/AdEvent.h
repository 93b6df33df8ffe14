// AdEvent: an event without arguments that screens may listen to (a banner's
// first load, a rewarded video's state change, a native advert's load).
#pragma once

#include <functional>
#include <utility>
#include <vector>

class AdEvent {
public:
    using Listener = std::function<void()>;

    // Adds a listener; the number returned removes it.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs every listener, in the order added; one added or removed meanwhile
    // counts from the next raise.
    void Invoke() const {
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now)
            if (e.listener) e.listener();
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};
