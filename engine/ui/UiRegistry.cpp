// The UI components in prefabs. Every field is optional; a missing one keeps
// the default given here. Numbers are canvas units unless said otherwise;
// colours are [r, g, b], [r, g, b, a] (0..1) or a text "#RRGGBB", "#RRGGBBAA"
// or a colour name; references are { "node": "path/below/the/prefab/root" };
// enums are given by name (any letter case) or by number. A field of the
// wrong shape fails the prefab with a message naming the node, the component
// and the field.
//
// "RectTransform"  anchorMin [x, y] (0.5, 0.5), anchorMax [x, y] (0.5, 0.5),
//                  pivot [x, y] (0.5, 0.5), sizeDelta [w, h] (100, 100),
//                  anchoredPosition [x, y] (0, 0), offsetMin [x, y],
//                  offsetMax [x, y] (the corners' distances from the anchors;
//                  when given they set sizeDelta and anchoredPosition).
//                  Give UI nodes their place here, not by the node's
//                  "position" (the rectangle places the node).
// "Canvas"         renderMode "overlay" | "camera", worldCamera (a Camera),
//                  planeDistance (100, world units), sortingOrder (0),
//                  overrideSorting (false; nested canvases).
// "CanvasScaler"   uiScaleMode "constantPixelSize" | "scaleWithScreenSize"
//                  (the latter), referenceResolution [w, h] (1080, 1920),
//                  matchWidthOrHeight 0..1 (0), scaleFactor (1).
// "CanvasGroup"    alpha (1), interactable (true), blocksRaycasts (true),
//                  ignoreParentGroups (false).
// "RectMask2D"     no fields.
// "Image"          color (white), raycastTarget (true), sprite "atlas/name",
//                  type "simple" | "sliced" | "filled", fillMethod
//                  "horizontal" | "vertical" | "radial360" (radial360),
//                  fillAmount 0..1 (1), fillClockwise (true), fillOrigin 0..3
//                  (0; radial: bottom, right, top, left; horizontal: left,
//                  right; vertical: bottom, top), fillCenter (true),
//                  preserveAspect (false), nativeSize (false: size the
//                  rectangle to the sprite).
// "RawImage"       color, raycastTarget, uvRect [x, y, width, height] (0..1
//                  from the texture's top-left; [0, 0, 1, 1]); the texture is
//                  set in code.
// "Text"           color (white), raycastTarget (true), text "", font
//                  "regular" | "bold" | a name given to UiAssets::RegisterFont,
//                  fontSize (36), alignment "upperLeft" .. "middleCenter" ..
//                  "lowerRight" (upperLeft), horizontalOverflow "wrap" |
//                  "overflow", verticalOverflow "truncate" | "overflow",
//                  lineSpacing (1), richText (true), bestFit (false), minSize
//                  (10), maxSize (40), outlineColor, outlineWidth (0),
//                  shadowColor, shadowOffset [x, y] (y up).
// selectables      interactable (true), transition "none" | "colorTint"
//                  (colorTint), targetGraphic (an Image or Text; the node's
//                  own graphic by default), normalColor, highlightedColor,
//                  pressedColor, selectedColor, disabledColor,
//                  colorMultiplier (1), fadeDuration (0.1 s, unscaled).
// "Button"         the selectable fields.
// "Toggle"         the selectable fields, isOn (false), graphic (the check
//                  mark: an Image or Text), group (a ToggleGroup).
// "ToggleGroup"    allowSwitchOff (false).
// "Slider"         the selectable fields, minValue (0), maxValue (1),
//                  wholeNumbers (false), value (0), direction "leftToRight" |
//                  "rightToLeft" | "bottomToTop" | "topToBottom", fillRect,
//                  handleRect (nodes).
// "InputField"     the selectable fields, text "", textComponent (a Text),
//                  placeholder (an Image or Text), characterLimit (0 = none),
//                  contentType "standard" | "integerNumber" | "decimalNumber"
//                  | "alphanumeric" | "emailAddress" | "password",
//                  caretBlinkRate (0.85 per second), caretWidth (3),
//                  caretColor.
// "InputDispatcher" no fields.
// "ContentSizeFitter" horizontalFit, verticalFit "unconstrained" |
//                  "minSize" | "preferredSize".
// "LayoutElement"  ignoreLayout (false), minWidth, minHeight, preferredWidth,
//                  preferredHeight, flexibleWidth, flexibleHeight (-1: unset).
// "HorizontalLayoutGroup", "VerticalLayoutGroup"
//                  padding [left, right, top, bottom] or an object of those,
//                  spacing (0), childAlignment (an alignment name),
//                  childControlWidth, childControlHeight (false),
//                  childForceExpandWidth, childForceExpandHeight (true).
//
// A small window:
//
//   { "name": "TipWindow",
//     "root": { "name": "TipWindow",
//       "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
//                         "sizeDelta": [0, 0] } ],
//       "children": [
//         { "name": "Bg", "components": [
//             { "type": "RectTransform", "sizeDelta": [800, 300] },
//             { "type": "Image", "sprite": "panels/popup", "imageType": "sliced" } ] },
//         { "name": "txtTip", "components": [
//             { "type": "RectTransform", "sizeDelta": [760, 200] },
//             { "type": "Text", "text": "Hello", "fontSize": 48, "color": "#3A4050",
//               "alignment": "middleCenter" } ] },
//         { "name": "btnClose", "components": [
//             { "type": "RectTransform", "anchoredPosition": [360, 120],
//               "sizeDelta": [96, 96] },
//             { "type": "Image", "sprite": "buttons/close" },
//             { "type": "Button" } ] } ] } }
#include "engine/ui/UiRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace ph {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<UiImage>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<InputDispatcher>("InputDispatcher");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace ph
