// Material: which shader draws a surface and the named properties it is
// drawn with (SetColor("_Color", c), SetFloat("_Glossiness", g),
// SetTexture("_MainTex", t)). Materials are shared: every renderer holding the
// same material draws with the same values, and renderers that share mesh and
// material are batched into one instanced draw. A property the shader lacks is
// kept and ignored; one the material lacks takes the shader's default.
//
// The built-in shaders and their properties:
//   Standard  lit, shadowed: _Color, _MainTex, _Glossiness (0..1), _Specular,
//             _Rim, _EmissionColor, _Vignette (darkens towards the screen edge)
//   Unlit     _Color, _MainTex, _Vignette
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialProperty.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class Material {
public:
    // A new material drawn by the named shader (see ShaderLibrary).
    static std::shared_ptr<Material> Create(std::string shader = "Standard", std::string name = {});

    Material(std::string shader, std::string name);
    // A copy with its own identity: changing it leaves the original alone.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // An independent copy (a renderer's own instance of a shared material).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return name_; }
    const std::string& ShaderName() const { return shader_; }
    void SetShader(std::string shader);

    void SetColor(std::string_view name, const Color& color);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const Vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // The value set under `name`; when none was set, the shader's default,
    // and failing that white, 0, zero and null.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // True when the material itself sets `name`.
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    // Every property set, in the order they were first set.
    const std::vector<MaterialProperty>& Properties() const { return properties_; }

    // "_Color", the main colour.
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }

    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend);
    // Drawn from both sides (no back-face culling).
    bool DoubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided);

    // --- for the renderer ---------------------------------------------------
    std::uint64_t Id() const { return id_; }
    // Grows with every change.
    std::uint32_t Version() const { return version_; }

private:
    const MaterialProperty* Find(std::string_view name) const;
    const MaterialProperty* FindWithDefault(std::string_view name) const;
    MaterialProperty& Slot(std::string_view name, MaterialPropertyType type);

    std::uint64_t id_;
    std::uint32_t version_ = 1;
    std::string shader_;
    std::string name_;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
    std::vector<MaterialProperty> properties_;
};

}  // namespace ph
