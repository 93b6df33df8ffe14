/*
 * Routes a message to a handler by a linear search of a small name table, filled through
 * RegisterMethod.
 */
#include "engine/host/HostReceiver.h"

#include <algorithm>
#include <utility>

namespace ph {

HostReceiver::HostReceiver() {
    // Callbacks come as messages, not through Update.
    SetReceivesUpdates(false);
}

bool HostReceiver::HasMethod(std::string_view name) const {
    return std::any_of(methods_.begin(), methods_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

void HostReceiver::RegisterMethod(std::string name, Method method) {
    for (Entry& e : methods_) {
        if (e.name == name) {
            // Replacing in place keeps names unique, so the first match in HandleMessage is the
            // only one.
            e.method = std::move(method);
            return;
        }
    }
    methods_.push_back({std::move(name), std::move(method)});
}

bool HostReceiver::HandleMessage(std::string_view method, std::string_view arg) {
    for (const Entry& e : methods_) {
        if (e.name != method) continue;
        // A name registered with an empty function still counts as handled; calling the empty
        // function would throw.
        if (e.method) e.method(arg);
        return true;
    }
    return false;
}

}  // namespace ph
