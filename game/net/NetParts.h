// Finding the authored parts of the strength and cash components: the first
// node of a name below a node (depth first, inactive nodes too).
#pragma once

#include <string_view>

#include "engine/core/Node.h"
#include "game/util/Dbg.h"

namespace netparts {

inline ph::Node* FindBelow(const ph::Node& root, std::string_view name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        ph::Node* child = root.Child(i);
        if (child->Name() == name) return child;
        if (ph::Node* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
}

// The T on the part `name` below `root`; null, with one logged error, when
// the part or its T is missing.
template <typename T>
T* Part(const ph::Node& root, std::string_view name, std::string_view owner) {
    ph::Node* node = FindBelow(root, name);
    T* part = node ? node->GetComponent<T>() : nullptr;
    if (!part)
        Dbg::LogError(std::string(owner) + ": the part '" + std::string(name) + "' is missing");
    return part;
}

}  // namespace netparts
