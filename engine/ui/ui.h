// engine/ui: the retained UI toolkit. Owns canvases with a reference-
// resolution scaler (Canvas, CanvasScaler), rectangles with anchors, pivot
// and offsets (RectTransform) and the conversions between screen points and
// rectangles (RectTransformUtility), the layout rebuild (LayoutRebuilder,
// ContentSizeFitter, layout groups), the graphics (UiImage with sprites,
// nine-slice and radial fill; Text with size and colour tags), the controls
// (Button, Toggle, Slider, InputField) and the InputDispatcher that turns the
// pointer into their events and can be switched off as a whole. Canvases
// are drawn into the renderer's 2D overlay, batched by texture; headless the
// layout and input work the same and nothing is drawn. Prefabs name the
// components through RegisterUiComponents (field names in UiRegistry.cpp).
//
// A canvas with a button, in code:
//
//   RegisterUiComponents();                      // once, for prefabs
//   Node* root = Engine::GetScene().CreateNode("UICanvas");
//   auto* canvas = root->AddComponent<Canvas>();  // adds its RectTransform
//   root->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
//   root->AddComponent<InputDispatcher>();       // one in the UI tree
//
//   RectTransform* rt = RectTransform::Create("btnStart", root);
//   rt->SetAnchors({0.5f, 0}, {0.5f, 0});        // bottom centre
//   rt->SetAnchoredPosition({0, 200});
//   rt->SetSizeDelta({400, 140});
//   auto* img = rt->GetNode()->AddComponent<UiImage>();
//   img->SetSprite("buttons/green");             // atlas "buttons", sprite "green"
//   img->SetImageType(ImageType::Sliced);
//   auto* button = rt->GetNode()->AddComponent<Button>();
//   button->onClick.AddListener([] { Log::Info("start"); });
//
//   RectTransform* label = RectTransform::Create("Text", rt->GetNode());
//   label->SetFillParent();
//   auto* text = label->GetNode()->AddComponent<Text>();
//   text->SetText("<size=48>Start</size>");
//   text->SetAlignment(TextAnchor::MiddleCenter);
//
// The click runs in the UI input step of the frame the pointer goes up over
// the button (before Update). A component that wants the raw pointer events
// of its node implements PointerEnterHandler, PointerDownHandler, ... (see
// PointerEvents.h); Selectable also offers them as listener lists
// (button->onPointerDown.AddListener(...)). To block all UI input during an
// animation: InputDispatcher::Current()->SetEnabled(false), and true again.
// InputDispatcher::IsPointerOverUi() tells the 3D game that a tap hit the UI.
//
// The UI image is UiImage in code (ph::Image is a picture in memory, from
// engine/render) and "Image" in prefabs.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
