// UIMaskManager: owns the two masks of the UI tree. The popup mask is one
// image in the popup layer kept directly below the top-most popup; by that
// popup's LucencyType it dims what lies behind, hides it invisibly, or is
// off so touches pass. The touch mask is a full-screen blocker the window
// manager raises while windows animate, so no button can be pressed during a
// transition. The window manager is its only user.
#pragma once

#include "game/ui/UITypes.h"
#include "game/util/SingletonComponent.h"

namespace ph {
class UiImage;
}

class UIMaskManager : public SingletonComponent<UIMaskManager> {
public:
    static constexpr const char* ClassName = "UIMaskManager";

    // The full-screen touch blocker ("UITouchMask"); null without a UI tree.
    ph::Node* touchMask = nullptr;
    // The popup mask image ("UIPopupMask", a child of the popup layer) and
    // its node; null without a UI tree.
    ph::UiImage* imgPopupMask = nullptr;
    ph::Node* popupMaskTr = nullptr;
    // When false the mask's colour is never changed (nor switched off by Penetrate).
    bool CanChangMaskColor = true;
    // Outstanding raises of the touch mask; every completed show and hide
    // lowers it, so it may go below 0.
    int touchMaskCount = 0;

    // Count + 1 and the touch mask on, whatever the count.
    void ShowTouchMask();
    // Count - 1; the touch mask off when the count is now 0 or less.
    void HideTouchMask();
    // The count up or down by one, leaving the mask as it is.
    void AddTouchCount() { ++touchMaskCount; }
    void SubTouchCount() { --touchMaskCount; }

    // Puts the popup mask last in the popup layer (so the window opening next
    // goes above it), switches it on and applies `lucencyType`.
    void ShowPopupMask(::LucencyType lucencyType);
    // Puts the popup mask just below the popup layer's last child, on exactly
    // when `hasPopupWindow`, and then with the lucency of that popup.
    void HidePopupMask(bool hasPopupWindow, ::LucencyType lucencyType);
    // Penetrate switches the mask off; Lucency, Translucence and Impenetrable
    // set its colour (UIConstant). Nothing when CanChangMaskColor is false.
    void RefreshLucency(::LucencyType lucencyType);

    void Init() override;

private:
    void FindTree();
};
