// The turn the movers use: the shortest rotation between two directions.
#pragma once

#include "engine/core/Math.h"

// The shortest rotation that turns the direction `from` into the direction
// `to` (both of unit length). Opposite directions have no single shortest
// turn; the half turn then goes about the axis across `from` that lies
// closest to `preferredAxis`, so a route on the floor turned about the up
// axis stays on the floor.
ph::Quat ShortestRotation(const ph::Vec3& from, const ph::Vec3& to,
                          const ph::Vec3& preferredAxis = {0, 1, 0});
