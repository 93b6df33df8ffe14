/*
 * Answers what layout asks of a node on one axis, 0 for width and 1 for height. An enabled
 * LayoutElement with a value of 0 or more comes first, then the node's layout group, then, for the
 * preferred size, its graphic. Groups measure their children through these same functions, so one
 * question can walk down a whole branch.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace ph {

namespace {
// A disabled component counts as absent, so switching off a LayoutElement brings back the node's
// own sizes.
template <typename T>
T* Live(const Node& node) {
    T* c = node.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}
}  // namespace

float LayoutElement::MinSize(Node& node, int axis) {
    if (const LayoutElement* e = Live<LayoutElement>(node)) {
        const float v = axis == 0 ? e->minWidth_ : e->minHeight_;
        // Zero is a real override; only a negative value falls through.
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = Live<LayoutGroup>(node)) return g->MinSize(axis);
    return 0;
}

float LayoutElement::PreferredSize(Node& node, int axis) {
    float v = -1;
    if (const LayoutElement* e = Live<LayoutElement>(node))
        v = axis == 0 ? e->preferredWidth_ : e->preferredHeight_;
    // The minimum wins over a smaller preferred value: preferred 50 with minimum 80 gives 80.
    if (v >= 0) return std::max(v, MinSize(node, axis));
    if (LayoutGroup* g = Live<LayoutGroup>(node)) return g->PreferredSize(axis);
    if (Graphic* gr = Live<Graphic>(node)) {
        const float p = axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight();
        // A negative size from the graphic means it has no preference, which leaves the minimum.
        if (p >= 0) return std::max(p, MinSize(node, axis));
    }
    return MinSize(node, axis);
}

float LayoutElement::FlexibleSize(Node& node, int axis) {
    if (const LayoutElement* e = Live<LayoutElement>(node)) {
        const float v = axis == 0 ? e->flexibleWidth_ : e->flexibleHeight_;
        if (v >= 0) return v;
    }
    return 0;
}

// Looks at the node's own active flag, not its ancestors'.
bool LayoutElement::TakesPart(Node& node) {
    if (!node.ActiveSelf()) return false;
    const LayoutElement* e = Live<LayoutElement>(node);
    return !e || !e->ignoreLayout_;
}

// The first failing read ends the call; values read before it stay stored.
Result<void> LayoutElement::ReadFields(const PrefabFields& fields) {
    if (auto r = fields.Read("ignoreLayout", ignoreLayout_); !r) return r;
    if (auto r = fields.Read("minWidth", minWidth_); !r) return r;
    if (auto r = fields.Read("minHeight", minHeight_); !r) return r;
    if (auto r = fields.Read("preferredWidth", preferredWidth_); !r) return r;
    if (auto r = fields.Read("preferredHeight", preferredHeight_); !r) return r;
    if (auto r = fields.Read("flexibleWidth", flexibleWidth_); !r) return r;
    if (auto r = fields.Read("flexibleHeight", flexibleHeight_); !r) return r;
    return {};
}

}  // namespace ph
