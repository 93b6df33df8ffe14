// Engine math types. Game code sees these names, never glm's directly, so
// the backing library stays an engine detail.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ph {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour, components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color&) const = default;
};

// Linear interpolation of every channel, t not clamped.
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The identity rotation.
inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees, applied about z, then x, then y (the
// scene convention: yaw last, so a top-down camera reads z as the spin).
Quat EulerToQuat(const Vec3& degrees);

// Euler angles in degrees, each in [0, 360), from a rotation; inverse of
// EulerToQuat up to the usual gimbal ambiguity.
Vec3 QuatToEuler(const Quat& q);

}  // namespace ph
