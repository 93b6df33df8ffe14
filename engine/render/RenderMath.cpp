/*
 * Builds a facing rotation from three perpendicular axes, and the matrix that carries normals.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

namespace ph {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // `up` is parallel to `forward`: any perpendicular will do.
        x = glm::cross(std::abs(z.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::mat3 NormalMatrix(const Mat4& model) {
    // A scale of 2 along x becomes 0.5 here, which keeps normals perpendicular to the stretched
    // surface.
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

}  // namespace ph
