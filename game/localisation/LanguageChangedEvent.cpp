/*
 * Keeps listeners in the order added, each with its own number, so that Raise can call them while
 * they add or remove entries. Raise first notes the numbers present, then looks each one up again
 * before calling it.
 */
#include "game/localisation/LanguageChangedEvent.h"

#include <algorithm>
#include <utility>

void LanguageChangedEvent::Add(const void* owner, Listener listener) {
    if (!listener) return;
    listeners_.push_back({nextId_++, owner, std::move(listener)});
}

bool LanguageChangedEvent::Remove(const void* owner) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (it->owner == owner) {
            // base() of a reverse iterator refers to the element after it in forward order, so
            // stepping on by one first gives the forward iterator to this same entry.
            listeners_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

bool LanguageChangedEvent::Contains(const void* owner) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [owner](const Entry& e) { return e.owner == owner; });
}

void LanguageChangedEvent::Raise() {
    // Numbers are kept instead of iterators because an Add or Remove inside a listener can
    // invalidate iterators into the vector.
    std::vector<std::uint64_t> ids;
    ids.reserve(listeners_.size());
    for (const Entry& e : listeners_) ids.push_back(e.id);
    for (const std::uint64_t id : ids) {
        const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) continue;
        // A copy: the listener may remove itself (and so its entry) while it runs.
        const Listener listener = it->listener;
        listener();
    }
}
