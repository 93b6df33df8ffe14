#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace ph {

namespace {
// Children first: a fitter reads the sizes of what it holds.
void Sizes(Node& node) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->ActiveSelf()) Sizes(*node.Child(i));
    if (const NodeParts* p = UiSystem::Instance().PartsOf(node); p && p->fitter) p->fitter->Fit();
}

// Parents first: a rectangle is placed in its parent's final rectangle.
void Places(Node& node) {
    if (const NodeParts* p = UiSystem::Instance().PartsOf(node)) {
        if (p->rect) p->rect->ApplyPosition();
        if (p->layout) p->layout->Arrange();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->ActiveSelf()) Places(*node.Child(i));
}
}  // namespace

void LayoutRebuilder::RebuildBranch(Node& node) {
    Sizes(node);
    Places(node);
}

void LayoutRebuilder::RebuildCanvas(Canvas& canvas) {
    canvas.UpdatePlacement();
    RebuildBranch(*canvas.GetNode());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (Canvas* c = rect.GetCanvas()) c->RootCanvas().UpdatePlacement();
    // Twice: a group may give a fitted text a new width, and so a new height.
    RebuildBranch(*rect.GetNode());
    RebuildBranch(*rect.GetNode());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    rect.MarkLayoutForRebuild();
}

}  // namespace ph
