#include "engine/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace ph {

namespace {
constexpr float DegToRad = 3.14159265358979323846f / 180.0f;
constexpr float RadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can hand back 360 for tiny negative inputs after the add.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * DegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * DegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * DegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };
    const float sx = -r(1, 2);
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so
        // put all of it in y.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0;
    }
    return {Wrap360(x * RadToDeg), Wrap360(y * RadToDeg), Wrap360(z * RadToDeg)};
}

}  // namespace ph
