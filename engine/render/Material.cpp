/*
 * Stores a material's shader name, draw state and a short list of named properties that is
 * searched front to back. Setters raise the version, directly or through Slot, so a reader
 * comparing Id and Version can tell that something changed. Getters look in the material first,
 * then in the current shader's defaults, and return a fallback when neither has a usable value.
 */
#include "engine/render/Material.h"

#include <utility>

#include "engine/render/GpuResources.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace ph {

std::shared_ptr<Material> Material::Create(std::string shader, std::string name) {
    return std::make_shared<Material>(std::move(shader), std::move(name));
}

Material::Material(std::string shader, std::string name)
    : id_(GpuResources::NewId()), shader_(std::move(shader)), name_(std::move(name)) {}

// Takes a fresh id and leaves version_ at its initial 1, so the copy counts as a separate
// material. Texture pointers are copied, so both materials share the textures themselves.
Material::Material(const Material& other)
    : id_(GpuResources::NewId()),
      shader_(other.shader_),
      name_(other.name_),
      blend_(other.blend_),
      doubleSided_(other.doubleSided_),
      properties_(other.properties_) {}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

const MaterialProperty* Material::Find(std::string_view name) const {
    for (const MaterialProperty& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

const MaterialProperty* Material::FindWithDefault(std::string_view name) const {
    if (const MaterialProperty* p = Find(name)) return p;
    // Looked up by name at each call, so after SetShader the unset properties follow the new
    // shader's defaults.
    if (const ShaderSource* s = ShaderLibrary::Find(shader_))
        for (const MaterialProperty& p : s->defaults)
            if (p.name == name) return &p;
    return nullptr;
}

// Finds the entry for a name or appends one, so a name occurs once. The reference is good only
// until the next append, hence callers write through it right away.
MaterialProperty& Material::Slot(std::string_view name, MaterialPropertyType type) {
    ++version_;
    for (MaterialProperty& p : properties_) {
        if (p.name == name) {
            p.type = type;
            return p;
        }
    }
    MaterialProperty& p = properties_.emplace_back();
    p.name = std::string(name);
    p.type = type;
    return p;
}

void Material::SetColor(std::string_view name, const Color& c) {
    Slot(name, MaterialPropertyType::Color).value = {c.r, c.g, c.b, c.a};
}
void Material::SetFloat(std::string_view name, float value) {
    Slot(name, MaterialPropertyType::Float).value = {value, 0, 0, 0};
}
void Material::SetVector(std::string_view name, const Vec4& value) {
    Slot(name, MaterialPropertyType::Vector).value = value;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Slot(name, MaterialPropertyType::Texture).texture = std::move(texture);
}

Color Material::GetColor(std::string_view name) const {
    const MaterialProperty* p = FindWithDefault(name);
    // The numeric kinds share value and can be read as one another: a float of 0.5 read as a
    // colour gives 0.5, 0, 0, 0.
    if (!p || p->type == MaterialPropertyType::Texture) return {};
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}
float Material::GetFloat(std::string_view name) const {
    const MaterialProperty* p = FindWithDefault(name);
    return p && p->type != MaterialPropertyType::Texture ? p->value.x : 0.0f;
}
Vec4 Material::GetVector(std::string_view name) const {
    const MaterialProperty* p = FindWithDefault(name);
    return p && p->type != MaterialPropertyType::Texture ? p->value : Vec4(0);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const MaterialProperty* p = FindWithDefault(name);
    return p && p->type == MaterialPropertyType::Texture ? p->texture : nullptr;
}

void Material::SetBlend(BlendMode blend) {
    blend_ = blend;
    ++version_;
}

void Material::SetDoubleSided(bool doubleSided) {
    doubleSided_ = doubleSided;
    ++version_;
}

}  // namespace ph
