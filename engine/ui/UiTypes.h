// Small types shared by the UI toolkit: enums, plain value structs and
// forward declarations, so headers that only pass them around include little.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace ph {

class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class InputDispatcher;
class InputField;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class Selectable;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class UiImage;

// Where a canvas is drawn. Overlay canvases map one canvas unit to
// scaleFactor screen pixels, placed over the whole screen; camera canvases
// sit in front of their camera (at planeDistance along its view), so their
// world positions are the camera's world units and the scene's helpers that
// move nodes in world space move UI nodes in the same space. A camera canvas
// without a camera acts as an overlay.
enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

// How a scaler turns the screen into canvas units.
enum class ScaleMode : std::uint8_t {
    ConstantPixelSize,    // scaleFactor as set
    ScaleWithScreenSize,  // from referenceResolution and matchWidthOrHeight
};

// Where a text block sits in its rectangle, and how its lines align.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// What a text does with lines wider, or a block taller, than its rectangle.
enum class HorizontalWrap : std::uint8_t { Wrap, Overflow };
enum class VerticalWrap : std::uint8_t { Truncate, Overflow };

// How an image covers its rectangle.
enum class ImageType : std::uint8_t {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: corners kept, edges and centre stretched
    Filled,  // a part of the sprite shown, by fillMethod and fillAmount
};
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

// A selectable control's look follows its state.
enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition : std::uint8_t { None, ColorTint };

// Which way a slider's value grows.
enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// What an input field accepts.
enum class ContentType : std::uint8_t {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    EmailAddress,
    Password,  // shown as asterisks
};

// How a content size fitter sizes one axis.
enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

// Four paddings of a layout group, in canvas units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The 0/1 axis index of rectangle operations.
enum class RectAxis : std::uint8_t { Horizontal = 0, Vertical = 1 };

// Pointer identifiers: -1 the mouse's left button (or the primary pointer).
constexpr int PrimaryPointerId = -1;

}  // namespace ph
