// ShaderLibrary: shader sources by name, in memory and GL-free, so materials
// can name shaders headless. The renderer compiles a shader the first time a
// material draws with it (and again after it is registered anew). One source
// serves both GL dialects: the renderer puts the profile's prelude in front
// ("#version 330 core", or "#version 300 es" with precision statements and
// PH_GLES defined as 1), so sources stay inside the common subset.
//
// What a shader receives depends on its kind:
//   Mesh   vertex inputs  0 aPosition, 1 aNormal, 2 aColor, 3 aUv, and per
//          instance 4..7 iModel (columns), 8..10 iNormal (normal matrix
//          columns; iNormal0.w is 1 when the renderer receives shadows),
//          11 iTint; uniforms uViewProj, uLightViewProj, uLightDir (towards
//          the light), uLightColor, uAmbientSky, uAmbientGround,
//          uShadowStrength, uShadowBias, uShadowSlopeBias, uShadowNormalOffset,
//          uShadowSpread (shadow-map uv between PCF taps), uShadowMap, uViewDir
//          (towards the camera), uViewport (x, y, width, height in pixels).
//   Quad   sprites, particles, text and the 2D overlay: 0 aPosition, 1 aUv,
//          2 aColor, 3 aOutline (outline colour), 4 aParams (x: 0 picture,
//          1 distance-field glyph; y: outline edge; z: extra softness);
//          uniforms uViewProj and uTex.
// Material properties are set on uniforms of the same name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialProperty.h"
#include "engine/render/RenderTypes.h"

namespace ph {

enum class ShaderKind : std::uint8_t { Mesh, Quad };

struct ShaderSource {
    ShaderKind kind = ShaderKind::Mesh;
    // The bodies without a #version line.
    std::string vertex;
    std::string fragment;
    // Values of the properties a material does not set.
    std::vector<MaterialProperty> defaults;
};

class ShaderLibrary {
public:
    // Adds or replaces the shader `name`. The built-in ones ("Standard",
    // "Unlit", "Quad", and the renderer's own "ShadowCaster") are there from the start.
    static void Register(std::string name, ShaderSource source);
    // The source of `name`, or null. The pointer lives until `name` is
    // registered again.
    static const ShaderSource* Find(std::string_view name);
    // Grows each time `name` is registered; 0 for an unknown name.
    static std::uint32_t Revision(std::string_view name);
    // The lines put in front of every stage for `profile`.
    static std::string Prelude(ShaderProfile profile);
};

}  // namespace ph
