/*
 * Finds the two mask nodes once, below the manager's own node, and afterwards only switches,
 * reorders and tints them. Init has to run first, because every mask operation skips a node that
 * is still null, while the touch count moves regardless. Showing and hiding the popup mask both
 * place and switch the node before RefreshLucency has the last word on it.
 */
#include "game/ui/UIMaskManager.h"

#include "engine/ui/UiImage.h"
#include "game/ui/UIConstant.h"

namespace {
// Depth first: a child's whole subtree is searched before its next sibling, and the starting node
// itself is not tested.
ph::Node* FindBelow(const ph::Node& node, std::string_view name) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ph::Node* child = node.Child(i);
        if (child->Name() == name) return child;
        if (ph::Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void UIMaskManager::Init() {
    SingletonComponent<UIMaskManager>::Init();
    FindTree();
}

void UIMaskManager::FindTree() {
    const ph::Node& root = *CachedNode();
    if (!touchMask) touchMask = FindBelow(root, UIConstant::uiTouchMask);
    if (!popupMaskTr) popupMaskTr = FindBelow(root, UIConstant::uiPopupMask);
    if (!imgPopupMask && popupMaskTr) imgPopupMask = popupMaskTr->GetComponent<ph::UiImage>();
}

void UIMaskManager::ShowTouchMask() {
    ++touchMaskCount;
    if (touchMask) touchMask->SetActive(true);
}

void UIMaskManager::HideTouchMask() {
    --touchMaskCount;
    // After two shows the count is 2: the first hide leaves 1 and the mask on, the second reaches
    // 0 and switches it off.
    if (touchMaskCount <= 0 && touchMask) touchMask->SetActive(false);
}

void UIMaskManager::ShowPopupMask(::LucencyType lucencyType) {
    if (!popupMaskTr) return;
    popupMaskTr->SetAsLastSibling();
    // Must precede RefreshLucency, which switches the node off again for Penetrate.
    popupMaskTr->SetActive(true);
    RefreshLucency(lucencyType);
}

void UIMaskManager::HidePopupMask(bool hasPopupWindow, ::LucencyType lucencyType) {
    if (!popupMaskTr) return;
    // With four children the mask goes to index 2, under the last one at index 3.
    if (ph::Node* layer = popupMaskTr->Parent())
        popupMaskTr->SetSiblingIndex(static_cast<int>(layer->ChildCount()) - 2);
    popupMaskTr->SetActive(hasPopupWindow);
    if (hasPopupWindow) RefreshLucency(lucencyType);
}

void UIMaskManager::RefreshLucency(::LucencyType lucencyType) {
    if (!CanChangMaskColor) return;
    switch (lucencyType) {
        case ::LucencyType::Penetrate:
            if (popupMaskTr) popupMaskTr->SetActive(false);
            break;
        case ::LucencyType::Lucency:
            // The colour cases do not switch the node on; the caller must have done so.
            if (imgPopupMask) imgPopupMask->SetColor(UIConstant::ColorLucency);
            break;
        case ::LucencyType::Translucence:
            if (imgPopupMask) imgPopupMask->SetColor(UIConstant::ColorTranslucence);
            break;
        case ::LucencyType::Impenetrable:
            if (imgPopupMask) imgPopupMask->SetColor(UIConstant::ColorImpenetrable);
            break;
    }
}
