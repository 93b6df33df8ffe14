// Geometry helpers the renderer and its users share.
#pragma once

#include "engine/core/Math.h"

namespace ph {

// The rotation that turns the local forward axis (+z) to `forward` and the
// local up axis (+y) as close to `up` as it can; like pointing a camera. A
// camera looking straight down with +z up the screen is
// LookRotation({0, -1, 0}, {0, 0, 1}).
Quat LookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

// The matrix that turns normals the way `model` turns positions (the
// inverse transpose of its rotation-and-scale part).
glm::mat3 NormalMatrix(const Mat4& model);

}  // namespace ph
