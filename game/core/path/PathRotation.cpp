/*
 * Builds the turn from the dot and cross products, handling nearly equal and nearly opposite
 * directions first because their cross product vanishes.
 */
#include "game/core/path/PathRotation.h"

#include <glm/gtc/constants.hpp>

ph::Quat ShortestRotation(const ph::Vec3& from, const ph::Vec3& to, const ph::Vec3& preferredAxis) {
    constexpr float Parallel = 1e-6f;
    const float d = glm::dot(from, to);
    if (d >= 1 - Parallel) return ph::IdentityQuat();
    if (d <= -1 + Parallel) {
        ph::Vec3 axis = preferredAxis - glm::dot(preferredAxis, from) * from;
        if (glm::length(axis) < Parallel) {
            // `from` lies along the preferred axis: any axis across it will do.
            axis = glm::cross(from, ph::Vec3(1, 0, 0));
            if (glm::length(axis) < Parallel) axis = glm::cross(from, ph::Vec3(0, 0, 1));
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const ph::Vec3 axis = glm::cross(from, to);
    // Normalising (1 + cos, cross) halves the angle: for a quarter turn d is 0, giving about
    // (0.707, 0.707 * axis).
    return glm::normalize(ph::Quat(1 + d, axis.x, axis.y, axis.z));
}
