// SceneModel: the look of an authored scene piece (floor, walls, result tray,
// bag, hand) as a few primitives and one material, built into a mesh when
// the piece is read. Items have their own models (ItemModel); this is for
// everything else the play scene shows.
#pragma once

#include <memory>

#include "engine/render/RenderTypes.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace ph

// Prefab type "SceneModel". It adds a MeshRenderer to its node (or uses the
// one there) with the built mesh. Authored fields:
//   "parts": [ { "shape": "box" | "roundedBox" | "quad" | "disc" | "sphere" |
//                "capsule" | "cylinder" | "frustum" | "cone" | "torus",
//                "color": "#RRGGBB" or a palette name, "position", "rotation",
//                "scale" ([x, y, z]), and the shape's sizes: "size" (box,
//                roundedBox [x, y, z]; quad [x, z]), "radius", "topRadius",
//                "height", "tube", "segments" }, ... ]
//   "shader" ("Standard" or "Unlit"), "glossiness", "vignette", "rim",
//   "emission" (a colour), "doubleSided", "transparent" (blend), "alpha",
//   "castShadows", "receiveShadows", "sortingOrder".
// A malformed entry is an error naming the part and the field.
class SceneModel : public OptimizedComponent {
public:
    // The renderer showing the model; null before the fields are read.
    ph::MeshRenderer* Renderer() const { return renderer_; }
    // The built mesh and the model's own material.
    const std::shared_ptr<ph::Mesh>& GetMesh() const { return mesh_; }
    const std::shared_ptr<ph::Material>& GetMaterial() const { return material_; }

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    ph::MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<ph::Mesh> mesh_;
    std::shared_ptr<ph::Material> material_;
};
