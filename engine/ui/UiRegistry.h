// The UI's entries in the component registry, so window prefabs can name
// UI components; see UiRegistry.cpp for every type and its JSON fields.
// Call once at start; the registry holds code, not state.
#pragma once

namespace ph {

// "RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "RectMask2D",
// "Image", "RawImage", "Text", "Button", "Toggle", "ToggleGroup", "Slider",
// "InputField", "InputDispatcher", "ContentSizeFitter", "LayoutElement",
// "HorizontalLayoutGroup", "VerticalLayoutGroup".
void RegisterUiComponents();

}  // namespace ph
