// RectTransformUtility: conversions between screen points and rectangles,
// for hit tests and for things that fly from a screen point to a UI element
// (or from one element to another). Screen points are pixels with the origin
// at the bottom-left corner, y up, as Input reports them. `camera` is the
// canvas's camera; null means an overlay canvas, where world x, y are screen
// pixels. The overloads without a camera take the rectangle's own canvas's.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class Camera;

class RectTransformUtility {
public:
    // The point of `rect`'s local plane under `screenPoint`; false when the
    // plane cannot be reached (a camera looking along it).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   Vec2& localPoint);
    // The world point of `rect`'s plane under `screenPoint`.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec3& worldPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   Vec3& worldPoint);
    // True when `screenPoint` lies inside `rect`.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                             const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    // The screen point of a world point (through `camera`, or as is).
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
    // The screen point of a UI node's pivot, through its canvas's camera.
    static Vec2 WorldToScreenPoint(const RectTransform& rect);
    // `localPoint` of `from`'s space expressed in `to`'s space, through the
    // screen (the two may be on different canvases).
    static Vec2 ConvertLocalPoint(const RectTransform& from, Vec2 localPoint,
                                  const RectTransform& to);
};

}  // namespace ph
