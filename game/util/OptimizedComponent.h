// OptimizedComponent: the base of the game's components that keep asking for
// the same parts of their own node (the managers, windows, items, the path
// makers). Each part is looked up on the node the first time it is asked for
// and kept while it exists.
#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

// A component with cached access to its node and to the other components on
// that node (the animator, and the layout rectangle, image and canvas once the
// UI engine has them).
class OptimizedComponent : public ph::Component {
public:
    // The node this component sits on; never null while it exists.
    ph::Node* CachedNode() const { return GetNode(); }
    // The animator on this node, cached as Cached() says; null if none.
    ph::Animator* CachedAnimator() const { return Cached<ph::Animator>(); }

    // The first T on this component's node, or null. The answer is kept and
    // handed out again while that component is still on the node and not
    // being destroyed; after that the node is asked again. A miss is not
    // kept, so a part added later is found.
    template <typename T>
    T* Cached() const;

private:
    struct Entry {
        std::type_index type;
        ph::Component* part;
    };
    // True when `part` is still one of the node's live components.
    bool StillAttached(const ph::Component* part) const;

    mutable std::vector<Entry> parts_;
};

template <typename T>
T* OptimizedComponent::Cached() const {
    const std::type_index type(typeid(T));
    for (Entry& entry : parts_) {
        if (entry.type != type) continue;
        // The pointer is only compared against the node's list, never
        // followed, until the list shows it still lives; the cast then
        // rules out a new component of another kind at a reused address.
        if (StillAttached(entry.part))
            if (T* kept = dynamic_cast<T*>(entry.part)) return kept;
        T* found = GetComponent<T>();
        if (found)
            entry.part = found;
        else
            std::erase_if(parts_, [&](const Entry& e) { return e.type == type; });
        return found;
    }
    T* found = GetComponent<T>();
    if (found) parts_.push_back({type, found});
    return found;
}
