// NativeAdDisplayConfig: where a native advert goes on the screen, in
// pixels: the offsets of a UI rectangle's pivot from the screen centre and
// its size, as the host's "showNativeAd" takes them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace ph {
class Camera;
class RectTransform;
}  // namespace ph

class NativeAdDisplayConfig {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t adViewType = 1;

    NativeAdDisplayConfig() = default;
    // The placement of `rtf` through the window manager's UI camera,
    // Resolution and PixelRate.
    explicit NativeAdDisplayConfig(const ph::RectTransform& rtf);
    // The same with the camera and sizes given (the window manager's when
    // there is one).
    NativeAdDisplayConfig(const ph::RectTransform& rtf, const ph::Camera* uiCamera,
                          ph::Vec2 resolution, ph::Vec2 pixelRate);

    // "x is: {0},y is: {1},width is: {2},height is: {3}".
    std::string ToString() const;
    // {"x":..,"y":..,"width":..,"height":..,"adViewType":..}, in that order.
    std::string ToJson() const;
};
