/*
 * Turns one authored scene piece into a single mesh and a material of its own, and hands both to
 * the node's renderer. ReadFields first refuses unknown fields, then passes each entry of "parts"
 * through AddPart, which checks it and adds one primitive to a shared mesh builder. The material
 * is set up after that, and the renderer is touched last, once the reads have succeeded. Errors
 * travel up as results, with the part's index put in front on the way.
 */
#include "game/core/SceneModel.h"

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ItemModel.h"

namespace {

using nlohmann::json;

// The shape names AddPart accepts. Its last branch builds a torus without testing the name, so a
// name added here without a branch of its own would come out as a torus.
constexpr std::array<std::string_view, 10> Shapes{"box",    "roundedBox", "quad",     "disc",
                                                  "sphere", "capsule",    "cylinder", "frustum",
                                                  "cone",   "torus"};
// Must list each field AddPart reads: one that is read but not listed is refused as unknown before
// the read is reached.
const std::set<std::string_view> PartFields{"shape",  "color", "position", "rotation",
                                            "scale",  "size",  "radius",   "topRadius",
                                            "height", "tube",  "segments"};
// The same rule for the piece's own fields. "type" is let through here although ReadFields doesn't
// read it.
const std::set<std::string_view> ModelFields{
    "type",        "parts",          "shader",      "glossiness",  "vignette",
    "rim",         "emission",       "alpha",       "doubleSided", "transparent",
    "castShadows", "receiveShadows", "sortingOrder"};

// A string goes through the item models' colour parser and base palette; any other value, or a
// missing field, is left to the general colour read.
ph::Result<ph::Color> ReadColor(const ph::PrefabFields& part, const json& value,
                                std::string_view name) {
    if (const auto it = value.find(name); it != value.end() && it->is_string()) {
        auto c = ItemModel::ParseColor(it->get<std::string>(), ItemModel::BasePalette());
        if (!c) return ph::Fail("field '" + std::string(name) + "': " + c.Error());
        return *c;
    }
    ph::Color c;
    if (auto r = part.Read(name, c); !r) return ph::Fail(r.Error());
    return c;
}

// One part into the builder; a failure names the field.
ph::Result<void> AddPart(ph::MeshBuilder& b, const json& value, ph::Node& node) {
    if (!value.is_object()) return ph::Fail("expected a part object");
    // A misspelt key such as "colour" is an error instead of being silently ignored. Keys that
    // start with an underscore pass, so "_note" can hold a remark.
    for (const auto& [key, unused] : value.items())
        if (!PartFields.contains(key) && !key.starts_with("_"))
            return ph::Fail("unknown field '" + key + "'");
    const ph::PrefabFields f(value, node);
    std::string shape;
    if (auto r = f.Read("shape", shape); !r) return r;
    // A shape name that is still empty after the read fails here too.
    if (std::find(Shapes.begin(), Shapes.end(), shape) == Shapes.end())
        return ph::Fail("field 'shape': unknown shape '" + shape + "'");
    auto color = ReadColor(f, value, "color");
    if (!color) return ph::Fail(color.Error());

    // Starting values for the reads below. A `segments` of 0 stands for the shape's own step
    // count.
    ph::Vec3 position{0, 0, 0}, rotation{0, 0, 0}, scale{1, 1, 1}, size{1, 1, 1};
    float radius = 0.5f, topRadius = 0, height = 1, tube = 0.1f;
    int segments = 0;
    for (auto [name, out] : {std::pair{"position", &position}, std::pair{"rotation", &rotation},
                             std::pair{"scale", &scale}})
        if (auto r = f.Read(name, *out); !r) return r;
    for (auto [name, out] : {std::pair{"radius", &radius}, std::pair{"topRadius", &topRadius},
                             std::pair{"height", &height}, std::pair{"tube", &tube}})
        if (auto r = f.Read(name, *out); !r) return r;
    if (auto r = f.Read("segments", segments); !r) return r;
    ph::Vec2 quad{1, 1};
    // "size" holds two numbers for a quad and three for the other shapes, so it is read into a
    // different type for each.
    if (shape == "quad") {
        if (auto r = f.Read("size", quad); !r) return r;
    } else if (auto r = f.Read("size", size); !r) {
        return r;
    }
    // Box and quad are built without a radius, so theirs isn't checked; roundedBox does use it.
    if (radius <= 0 && shape != "box" && shape != "quad")
        return ph::Fail("field 'radius': expected a positive number");

    const ph::Mat4 m = ph::MeshBuilder::Place(position, rotation, scale);
    // Zero or negative segments fall back to the shape's count: a disc gets 48 steps for 0 and 12
    // for 12.
    auto steps = [&](int fallback) { return segments > 0 ? segments : fallback; };
    // A capsule's height is raised to at least twice its radius so that both round ends fit:
    // radius 0.5 with height 0.6 is built 1.0 high. For a sphere, `segments` changes the first
    // count only; the second stays 12.
    if (shape == "box")
        b.Box(size, *color, m);
    else if (shape == "roundedBox")
        b.RoundedBox(size, radius, *color, m, 3);
    else if (shape == "quad")
        b.Quad(quad, *color, m);
    else if (shape == "disc")
        b.Disc(radius, *color, m, steps(48));
    else if (shape == "sphere")
        b.Sphere(radius, *color, m, steps(24), 12);
    else if (shape == "capsule")
        b.Capsule(radius, std::max(height, 2 * radius), *color, m, steps(24));
    else if (shape == "cylinder")
        b.Cylinder(radius, height, *color, m, steps(48));
    else if (shape == "frustum")
        b.Frustum(radius, topRadius, height, *color, m, steps(48));
    else if (shape == "cone")
        b.Cone(radius, height, *color, m, steps(32));
    else
        b.Torus(radius, tube, *color, m, steps(32));
    return {};
}

}  // namespace

// A failure after the mesh is built leaves `mesh_`, and perhaps `material_`, set while the
// renderer has not been given them.
ph::Result<void> SceneModel::ReadFields(const ph::PrefabFields& fields) {
    const json& all = fields.Json();
    for (const auto& [key, unused] : all.items())
        if (!ModelFields.contains(key) && !key.starts_with("_"))
            return ph::Fail("unknown field '" + key + "'");
    const auto parts = all.find("parts");
    if (parts == all.end() || !parts->is_array() || parts->empty())
        return ph::Fail("field 'parts': expected a non-empty list of primitives");

    // One builder takes in all parts, so the piece is one mesh with one material, and the parts
    // differ in colour only through the colour given with each primitive.
    ph::MeshBuilder builder(GetNode()->Name());
    // The index counts from 0: a bad radius in the third part reads "parts[2]: field 'radius':
    // ...".
    for (std::size_t i = 0; i < parts->size(); ++i)
        if (auto r = AddPart(builder, (*parts)[i], *GetNode()); !r)
            return ph::Fail("parts[" + std::to_string(i) + "]: " + r.Error());
    mesh_ = builder.Build();

    std::string shader = "Standard";
    if (auto r = fields.Read("shader", shader); !r) return r;
    if (shader != "Standard" && shader != "Unlit")
        return ph::Fail("field 'shader': expected \"Standard\" or \"Unlit\"");
    material_ = ph::Material::Create(shader, GetNode()->Name());
    for (auto [name, property] : {std::pair{"glossiness", "_Glossiness"},
                                  std::pair{"vignette", "_Vignette"}, std::pair{"rim", "_Rim"}}) {
        // An absent field is skipped, so the material keeps the value it was created with instead
        // of being set to 0.
        if (!fields.Has(name)) continue;
        float value = 0;
        if (auto r = fields.Read(name, value); !r) return r;
        material_->SetFloat(property, value);
    }
    if (fields.Has("emission")) {
        auto emission = ReadColor(fields, all, "emission");
        if (!emission) return ph::Fail(emission.Error());
        material_->SetColor("_EmissionColor", *emission);
    }
    float alpha = 1;
    bool doubleSided = false, transparent = false, castShadows = true, receiveShadows = true;
    int sortingOrder = 0;
    if (auto r = fields.Read("alpha", alpha); !r) return r;
    if (auto r = fields.Read("doubleSided", doubleSided); !r) return r;
    if (auto r = fields.Read("transparent", transparent); !r) return r;
    if (auto r = fields.Read("castShadows", castShadows); !r) return r;
    if (auto r = fields.Read("receiveShadows", receiveShadows); !r) return r;
    if (auto r = fields.Read("sortingOrder", sortingOrder); !r) return r;
    // An alpha of 0.5 sets a white `_Color` with alpha 0.5 and turns blending on below, even
    // without "transparent". At alpha 1 the colour is left alone, and "transparent" decides the
    // blending.
    if (alpha < 1) material_->SetColor("_Color", {1, 1, 1, alpha});
    material_->SetDoubleSided(doubleSided);
    if (transparent || alpha < 1) material_->SetBlend(ph::BlendMode::Transparent);

    // A renderer already on the node is reused, so the node does not end up with two.
    renderer_ = GetComponent<ph::MeshRenderer>();
    if (!renderer_) renderer_ = GetNode()->AddComponent<ph::MeshRenderer>();
    renderer_->SetMesh(mesh_);
    renderer_->SetSharedMaterial(material_);
    renderer_->SetCastShadows(castShadows);
    renderer_->SetReceiveShadows(receiveShadows);
    renderer_->SetSortingOrder(sortingOrder);
    return {};
}
