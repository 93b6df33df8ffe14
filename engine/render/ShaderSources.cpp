/*
 * Holds the GLSL text of the built-in shaders and packs it, with each shader's kind and property
 * defaults, into the list that fills ShaderLibrary. Standard and Unlit share one vertex stage, so
 * both fragment stages must declare its three varyings with the same names and types and take the
 * texture coordinate from the two w's. Attribute locations are part of the contract with whoever
 * fills the vertex buffers: changing one here means changing the buffer layout too.
 */
#include "engine/render/ShaderSources.h"

namespace ph {

namespace {

// Sections: the mesh vertex stage (shared), Standard, Unlit, ShadowCaster, Quad.

const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iTint;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform float uShadowNormalOffset;

// Three varyings rather than five: a software rasteriser keeps every input's
// plane equations with each triangle it bins, so each one costs memory per
// triangle of a heap. The texture coordinate rides in the two w's; the
// light's projection is orthographic, so the shadow position needs no w.
out vec4 vNormal;     // xyz: the normal; w: u
out vec4 vColor;
out vec4 vShadowPos;  // xyz: the point in the shadow map's unit cube; w: v

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    vNormal = vec4(normal, aUv.x);
    vColor = aColor * iTint;
    // Pushing the lookup point out along the normal keeps lit faces from
    // shadowing themselves (acne) without a large depth bias.
    vec3 n = normalize(normal);
    float cosine = clamp(dot(n, uLightDir), 0.0, 1.0);
    float sine = sqrt(1.0 - cosine * cosine);
    vec4 light = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset * sine, 1.0);
    // What receives no shadows looks the map up outside it, which is lit.
    vec3 shadow = iNormal0.w > 0.5 ? light.xyz / light.w * 0.5 + 0.5 : vec3(-1.0);
    vShadowPos = vec4(shadow, aUv.y);
    gl_Position = uViewProj * world;
}
)";

// Lit returns 1 outside the map, which is how the vertex stage's -1 marks a mesh that receives no
// shadows. Its tilt is the tangent of the light angle: ndl 1 gives 0, 0.6 gives about 1.33, and
// 0.2 would give 4.9 but is capped at 4. The taps sit at -1.5, -0.5, 0.5 and 1.5 spreads on each
// axis, centred on the point. The highlight is scaled by lit, so it vanishes in full shadow, while
// ambient, rim and emission stay. Glossiness 0 to 1 maps to exponents 4 to 1024.
const char* StandardFragment = R"(
in vec4 vNormal;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;

uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowSlopeBias;
uniform vec2 uShadowSpread;
uniform sampler2DShadow uShadowMap;
uniform vec3 uViewDir;
uniform vec4 uViewport;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Specular;
uniform float _Rim;
uniform vec4 _EmissionColor;
uniform float _Vignette;

// Sixteen bilinear comparisons spread over the light's penumbra width: a
// soft edge that grounds items without banding.
float Lit(float ndl) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadowPos.xyz;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // The outer taps land where a surface tilted to the light lies deeper;
    // the bias grows with the tilt so a lit face never shadows itself.
    float tilt = clamp(sqrt(1.0 - ndl * ndl) / max(ndl, 0.05), 0.0, 4.0);
    float ref = p.z - uShadowBias - uShadowSlopeBias * tilt;
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sum += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 1.5) * uShadowSpread, ref));
    return mix(1.0, sum / 16.0, uShadowStrength);
}

float Vignette() {
    vec2 q = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    return 1.0 - _Vignette * smoothstep(0.35, 1.6, dot(q, q));
}

void main() {
    vec4 albedo = _Color * vColor * texture(_MainTex, vec2(vNormal.w, vShadowPos.w));
    vec3 n = normalize(vNormal.xyz);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uLightDir), 0.0);
    float lit = Lit(ndl);
    // Sky light from above, a warmer bounce from below: colours stay bright
    // and the sides of items still read.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + uViewDir);
    float shininess = exp2(_Glossiness * 8.0 + 2.0);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * _Specular * ndl * lit;
    float rim = pow(1.0 - max(dot(n, uViewDir), 0.0), 3.0) * _Rim;
    vec3 color = albedo.rgb * (ambient + uLightColor * ndl * lit) + uLightColor * highlight
               + rim * uAmbientSky * albedo.rgb + _EmissionColor.rgb;
    fragColor = vec4(color * Vignette(), albedo.a);
}
)";

// Reads only the w of vNormal and vShadowPos, for u and v, and ignores light and shadow. The
// vignette repeats Standard's formula, so change both together. Subtracting the viewport's corner
// centres it on the viewport, not the window: with x 100 and width 400, pixel 300 gives q.x 0.
// There the colour is untouched; in the corners dot(q, q) is 2, past 1.6, so the full _Vignette is
// taken off.
const char* UnlitFragment = R"(
in vec4 vNormal;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;

uniform vec4 uViewport;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Vignette;

void main() {
    vec4 c = _Color * vColor * texture(_MainTex, vec2(vNormal.w, vShadowPos.w));
    vec2 q = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    fragColor = vec4(c.rgb * (1.0 - _Vignette * smoothstep(0.35, 1.6, dot(q, q))), c.a);
}
)";

// Keeps MeshVertex's locations 0 and 4 to 7, so the same mesh and instance data can feed it. It
// projects with uViewProj, not uLightViewProj, so the matrix of the view being drawn must be set
// under that name.
const char* ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Writes no colour; depth comes from the rasterised position alone. Nothing is discarded, so a
// mesh casts its whole shape even where its texture is transparent.
const char* ShadowFragment = R"(
void main() {}
)";

// There is no model matrix: corners must arrive already in the space uViewProj maps from. Location
// 1 is the texture coordinate here but the normal in the mesh stage, so the two kinds can't share
// a vertex layout.
const char* QuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* QuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;

void main() {
    vec4 t = texture(uTex, vUv);
    if (vParams.x < 0.5) {
        fragColor = t * vColor;
        return;
    }
    // A distance-field glyph: 0.5 is the outline of the letter; the edge is
    // as wide as a screen pixel whatever the size it is drawn at.
    float d = t.r;
    float w = max(fwidth(d) * 0.75, 0.001) + vParams.z;
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = vParams.y;
    if (edge < 0.5) {
        float outer = smoothstep(edge - w, edge + w, d);
        vec4 c = mix(vOutline, vColor, fill);
        fragColor = vec4(c.rgb, c.a * outer);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * fill);
    }
}
)";

// Fields other than these three keep MaterialProperty's own defaults, so a texture property made
// here names no particular texture.
MaterialProperty Prop(const char* name, MaterialPropertyType type, Vec4 value) {
    MaterialProperty p;
    p.name = name;
    p.type = type;
    p.value = value;
    return p;
}

}  // namespace

// Builds a new list on each call, so the caller may move the strings out. The names become map
// keys and must differ from one another, or a later entry would replace an earlier one.
std::vector<std::pair<std::string, ShaderSource>> BuiltInShaders() {
    using T = MaterialPropertyType;
    std::vector<std::pair<std::string, ShaderSource>> shaders;
    // Lists each underscore uniform of StandardFragment; give a new one an entry too, since a
    // uniform that is never set reads as 0 in GL. Floats sit in the first component. White _Color
    // leaves vertex and instance colours as they are, glossiness 0.5 gives exponent 64, and
    // _Vignette 0 multiplies by 1.
    shaders.push_back(
        {"Standard",
         {ShaderKind::Mesh,
          MeshVertex,
          StandardFragment,
          {Prop("_Color", T::Color, {1, 1, 1, 1}), Prop("_MainTex", T::Texture, {}),
           Prop("_Glossiness", T::Float, {0.5f, 0, 0, 0}),
           Prop("_Specular", T::Float, {0.35f, 0, 0, 0}), Prop("_Rim", T::Float, {0.12f, 0, 0, 0}),
           Prop("_EmissionColor", T::Color, {0, 0, 0, 0}),
           Prop("_Vignette", T::Float, {0, 0, 0, 0})}}});
    // Only the properties UnlitFragment reads.
    shaders.push_back({"Unlit",
                       {ShaderKind::Mesh,
                        MeshVertex,
                        UnlitFragment,
                        {Prop("_Color", T::Color, {1, 1, 1, 1}), Prop("_MainTex", T::Texture, {}),
                         Prop("_Vignette", T::Float, {0, 0, 0, 0})}}});
    // Mesh kind because its inputs sit at the mesh locations; it has no material uniforms, hence
    // no defaults.
    shaders.push_back({"ShadowCaster", {ShaderKind::Mesh, ShadowVertex, ShadowFragment, {}}});
    shaders.push_back({"Quad", {ShaderKind::Quad, QuadVertex, QuadFragment, {}}});
    return shaders;
}

}  // namespace ph
