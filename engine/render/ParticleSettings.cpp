/*
 * Builds two ready-made particle looks and evaluates the curves that shape a particle over its
 * life. The presets fill in key lists sorted by time, and ColorAt and SizeAt search them linearly,
 * which relies on that order. ParticleSystem multiplies the results into each particle's start
 * colour and size, at birth and on every step.
 */
#include "engine/render/ParticleSettings.h"

#include <algorithm>

#include "engine/render/ProceduralTextures.h"

namespace ph {

ParticleSettings ParticleSettings::StarBurst() {
    ParticleSettings s;
    s.duration = 1;
    // With no emission rate and no looping, Play stops emitting straight after these 14.
    s.burstCount = 14;
    s.lifetime = {0.55f, 0.85f};
    s.speed = {3.5f, 6.5f};
    s.size = {0.45f, 0.7f};
    s.angularVelocity = {-220, 220};
    s.startColorA = ColorFromHex(0xFFC83D);
    s.startColorB = ColorFromHex(0xFFB21E);
    s.colorOverLife = {{0, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    s.sizeOverLife = {{0, 0.5f}, {0.12f, 1.15f}, {0.6f, 1}, {1, 0.6f}};
    s.drag = 3.5f;
    s.shape = ParticleShape::Circle;
    s.radius = 0.15f;
    s.blend = BlendMode::Transparent;
    s.texture = StarTexture();
    s.sortingOrder = 10;
    return s;
}

ParticleSettings ParticleSettings::Sparkle() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    // Each one-second loop gives 3 at once plus about 10 spread over it.
    s.burstCount = 3;
    s.emissionRate = 10;
    s.lifetime = {0.45f, 0.8f};
    s.speed = {0.1f, 0.4f};
    s.size = {0.25f, 0.45f};
    s.rotation = {0, 90};
    s.angularVelocity = {-60, 60};
    s.startColorA = {1, 1, 1, 1};
    s.startColorB = {1, 0.95f, 0.75f, 1};
    s.colorOverLife = {{0, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    s.sizeOverLife = {{0, 0.2f}, {0.35f, 1}, {1, 0.1f}};
    s.shape = ParticleShape::Circle;
    s.radius = 0.6f;
    s.blend = BlendMode::Additive;
    s.texture = SparkleTexture();
    s.sortingOrder = 11;
    return s;
}

Color ParticleSettings::ColorAt(float t) const {
    if (colorOverLife.empty()) return {};
    // Times before the first key or after the last hold that key's value.
    if (t <= colorOverLife.front().time) return colorOverLife.front().color;
    for (std::size_t i = 1; i < colorOverLife.size(); ++i) {
        const ParticleColorKey& a = colorOverLife[i - 1];
        const ParticleColorKey& b = colorOverLife[i];
        if (t <= b.time)
            return Lerp(a.color, b.color, (t - a.time) / std::max(1e-6f, b.time - a.time));
    }
    return colorOverLife.back().color;
}

float ParticleSettings::SizeAt(float t) const {
    if (sizeOverLife.empty()) return 1;
    if (t <= sizeOverLife.front().time) return sizeOverLife.front().scale;
    for (std::size_t i = 1; i < sizeOverLife.size(); ++i) {
        const ParticleSizeKey& a = sizeOverLife[i - 1];
        const ParticleSizeKey& b = sizeOverLife[i];
        // For StarBurst, t = 0.06 lies halfway between keys 0 and 0.12, giving 0.5 + 0.65 * 0.5 =
        // 0.825. Two keys at one time make a step: the earlier applies at that time, the later
        // just after it.
        if (t <= b.time)
            return a.scale + (b.scale - a.scale) * (t - a.time) / std::max(1e-6f, b.time - a.time);
    }
    return sizeOverLife.back().scale;
}

}  // namespace ph
