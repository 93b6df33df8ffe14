// Light: the scene's directional light (sun). It shines along its node's
// forward axis; the first live one lights the scene and casts the shadows.
// Pairheap's light comes from the upper left of the screen, high above.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class Light : public Component {
public:
    const Color& LightColor() const { return color_; }
    void SetLightColor(const Color& c) { color_ = c; }
    // Multiplies the colour; 0 turns the light off (ambient remains).
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // Whether shadow casters darken receivers.
    bool Shadows() const { return shadows_; }
    void SetShadows(bool on) { shadows_ = on; }
    // How much of the light a shadow takes away, 0..1; below 1 keeps shadows
    // soft-coloured rather than black.
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength);
    // Depth bias in shadow-map units, and how far receivers are pushed out
    // along their normals before the lookup (world units); both fight acne.
    float ShadowBias() const { return shadowBias_; }
    void SetShadowBias(float bias) { shadowBias_ = bias; }
    float ShadowNormalOffset() const { return shadowNormalOffset_; }
    void SetShadowNormalOffset(float offset) { shadowNormalOffset_ = offset; }
    // Width of a shadow's soft edge in world units.
    float ShadowSoftness() const { return shadowSoftness_; }
    void SetShadowSoftness(float width) { shadowSoftness_ = width; }

    // The unit direction the light travels in world space.
    Vec3 Direction() const;

    // The first live light, or null.
    static Light* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    Color color_{1.0f, 0.98f, 0.94f, 1};
    float intensity_ = 0.56f;
    bool shadows_ = true;
    float shadowStrength_ = 0.7f;
    float shadowBias_ = 0.0015f;
    float shadowNormalOffset_ = 0.03f;
    float shadowSoftness_ = 0.14f;
};

}  // namespace ph
