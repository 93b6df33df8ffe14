// MaterialProperty: one named value a material hands its shader ("_Color",
// "_Glossiness", "_MainTex"). The name is the shader's uniform name.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace ph {

class Texture;

enum class MaterialPropertyType : std::uint8_t { Float, Color, Vector, Texture };

struct MaterialProperty {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    // Float: x. Color: r, g, b, a. Vector: x, y, z, w.
    Vec4 value{0, 0, 0, 0};
    std::shared_ptr<Texture> texture;  // Texture only; null samples white
};

}  // namespace ph
