// UIConstant: the names of the authored UI tree's nodes, the resource names
// of the UI root and of the guide window, and the popup mask's colours.
#pragma once

#include "engine/core/Math.h"

struct UIConstant {
    // Node names of the UI root prefab.
    static constexpr const char* uiCamera = "UICamera";
    static constexpr const char* bgCanvas = "BGCanvas";
    static constexpr const char* uiCanvas = "UICanvas";
    static constexpr const char* uiNodes = "UINodes";
    static constexpr const char* uiNormal = "UINormal";
    static constexpr const char* uiPopup = "UIPopup";
    static constexpr const char* uiTop = "UITop";
    static constexpr const char* uiPopupMask = "UIPopupMask";
    static constexpr const char* uiTouchMask = "UITouchMask";

    // Resource names (ResourceManager paths).
    static constexpr const char* PathUIRoot = "UIFramework";
    static constexpr const char* PathGuide = "GuideWindow";

    // The popup mask by lucency: fully transparent, black at 127/255 and
    // black at 191/255.
    static constexpr ph::Color ColorLucency{1, 1, 1, 0};
    static constexpr ph::Color ColorTranslucence{0, 0, 0, 127.0f / 255.0f};
    static constexpr ph::Color ColorImpenetrable{0, 0, 0, 191.0f / 255.0f};
};
