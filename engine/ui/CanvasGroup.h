// CanvasGroup: fades and switches off a whole branch of UI at once: alpha
// multiplies the colour of every graphic below it, interactable off makes
// every selectable below it non-interactable, blocksRaycasts off lets the
// pointer pass through every graphic below it. Nested groups multiply and
// combine, unless a group ignores the groups above it.
#pragma once

#include "engine/core/Component.h"

namespace ph {

class Node;

class CanvasGroup : public Component {
public:
    CanvasGroup();

    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // What the active groups on `node` and above it make of it.
    static float AlphaAt(const Node& node);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace ph
