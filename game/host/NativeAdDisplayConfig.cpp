/*
 * Turns a UI rectangle into whole screen pixels and writes the result as JSON or as readable text.
 * The short constructor takes camera, resolution and pixel rate from the window manager and hands
 * them to the long one, which does all the arithmetic.
 */
#include "game/host/NativeAdDisplayConfig.h"

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ui/UIManager.h"
#include "game/util/CompositeFormat.h"

NativeAdDisplayConfig::NativeAdDisplayConfig(const ph::RectTransform& rtf) {
    UIManager* ui = UIManager::Instance();
    const ph::Vec2 resolution{static_cast<float>(ui->Resolution.x),
                              static_cast<float>(ui->Resolution.y)};
    *this = NativeAdDisplayConfig(rtf, ui->UICamera(), resolution, ui->PixelRate);
}

NativeAdDisplayConfig::NativeAdDisplayConfig(const ph::RectTransform& rtf,
                                             const ph::Camera* uiCamera, ph::Vec2 resolution,
                                             ph::Vec2 pixelRate) {
    adViewType = 1;
    const ph::Vec2 screen =
        ph::RectTransformUtility::WorldToScreenPoint(uiCamera, rtf.GetNode()->Position());
    // The halving is an integer division of the UI size, as the layout
    // sizes are whole units.
    const float halfW = static_cast<float>(static_cast<std::int32_t>(resolution.x) / 2);
    const float halfH = static_cast<float>(static_cast<std::int32_t>(resolution.y) / 2);
    // With resolution.x 1080 and pixelRate.x 0.5, a node at screen x 400 gives 400 - 0.5 * 540 =
    // 130. The cast drops the fraction towards zero, so -3.7 becomes -3.
    x = static_cast<std::int32_t>(screen.x - pixelRate.x * halfW);
    y = static_cast<std::int32_t>(screen.y - pixelRate.y * halfH);
    const ph::Rect rect = rtf.GetRect();
    width = static_cast<std::int32_t>(rect.width * pixelRate.x);
    height = static_cast<std::int32_t>(rect.height * pixelRate.y);
}

std::string NativeAdDisplayConfig::ToString() const {
    return CompositeFormat::Format("x is: {0},y is: {1},width is: {2},height is: {3}", x, y, width,
                                   height);
}

std::string NativeAdDisplayConfig::ToJson() const {
    nlohmann::ordered_json json;
    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the text; plain json would sort the keys.
    json["x"] = x;
    json["y"] = y;
    json["width"] = width;
    json["height"] = height;
    json["adViewType"] = adViewType;
    return json.dump();
}
