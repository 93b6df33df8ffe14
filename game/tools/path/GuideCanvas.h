// GuideCanvas: where the path makers draw their guides (markers, the route,
// Bézier handles) while a route is being authored. The running game never
// draws them; the path tool draws them into a preview picture.
#pragma once

#include "engine/core/Math.h"

namespace PathMaker {

class GuideCanvas {
public:
    virtual ~GuideCanvas() = default;
    // A filled sphere at `center` (world units).
    virtual void Sphere(const ph::Vec3& center, float radius, const ph::Color& color) = 0;
    // A line between two world points.
    virtual void Line(const ph::Vec3& from, const ph::Vec3& to, const ph::Color& color) = 0;
    // The edges of an axis-aligned box at `center` with edge lengths `size`.
    virtual void WireCube(const ph::Vec3& center, const ph::Vec3& size, const ph::Color& color) = 0;
};

}  // namespace PathMaker
