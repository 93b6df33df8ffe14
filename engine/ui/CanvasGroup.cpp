/*
 * Works out what the live groups on a node and its ancestors add up to: a product for alpha, a
 * logical and for the two switches. Each query walks the parent chain afresh, so a changed group
 * or a reparented node shows in the next query. The groups are in the UI system's list only while
 * enabled.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/UiSystem.h"

namespace ph {

CanvasGroup::CanvasGroup() {
    SetReceivesUpdates(false);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Walks the live groups from `node` up, stopping after one that ignores the
// groups above it; `visit` returns false to stop early.
template <typename F>
void ForEachGroup(const Node& node, F&& visit) {
    for (const Node* n = &node; n; n = n->Parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(n->ComponentAt(i));
            if (!g || !g->Enabled() || g->IsDestroying()) continue;
            if (!visit(*g)) return;
            // Noted rather than acted on at once: other groups on this same node still count, and
            // only the ancestors are cut off.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Node& node) {
    float a = 1;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        // A group of 0.5 under one of 0.8 gives 0.4, or 0.5 if the lower one ignores its parents.
        a *= g.Alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Node& node) {
    bool on = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        on = on && g.Interactable();
        // The first group that is off settles the answer and ends the walk.
        return on;
    });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
    bool on = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        on = on && g.BlocksRaycasts();
        return on;
    });
    return on;
}

void CanvasGroup::OnEnable() {
    UiSystem::Instance().AddPart(*this);
}

void CanvasGroup::OnDisable() {
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

Result<void> CanvasGroup::ReadFields(const PrefabFields& fields) {
    float alpha = alpha_;
    if (auto r = fields.Read("alpha", alpha); !r) return r;
    SetAlpha(alpha);
    if (auto r = fields.Read("interactable", interactable_); !r) return r;
    if (auto r = fields.Read("blocksRaycasts", blocksRaycasts_); !r) return r;
    if (auto r = fields.Read("ignoreParentGroups", ignoreParentGroups_); !r) return r;
    return {};
}

}  // namespace ph
