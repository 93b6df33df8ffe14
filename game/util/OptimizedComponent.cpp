/*
 * Decides whether a remembered part may be reused by looking for its address among the node's
 * current components.
 */
#include "game/util/OptimizedComponent.h"

bool OptimizedComponent::StillAttached(const ph::Component* part) const {
    const ph::Node* node = GetNode();
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        const ph::Component* c = node->ComponentAt(i);
        if (c == part) return !c->IsDestroying();
    }
    return false;
}
