// RenderSettings: lighting that belongs to the scene rather than to a light:
// the ambient light from the sky and from the ground. High ambient keeps the
// toy colours bright and the shadows soft (ART.md). Engine::Reset restores
// the defaults.
#pragma once

#include "engine/render/RenderTypes.h"

namespace ph {

class RenderSettings {
public:
    // Light reaching surfaces facing up, and surfaces facing down; sides get
    // a blend of the two.
    static const Color& AmbientSky();
    static void SetAmbientSky(const Color& c);
    static const Color& AmbientGround();
    static void SetAmbientGround(const Color& c);
    // Back to the defaults.
    static void Reset();
};

}  // namespace ph
