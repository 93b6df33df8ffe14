// MeshRenderer: draws a mesh with a material at its node's world placement.
// Renderers that share mesh and material are drawn together in one instanced
// draw per pass, so two hundred items of twenty kinds cost twenty draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The material shared with other renderers; null draws with a plain
    // white Standard material.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsInstance_ = false;
    }
    // This renderer's own copy of its material, made on first call (it no
    // longer batches with the renderers of the shared one).
    const std::shared_ptr<Material>& MaterialInstance();

    // A tint multiplied into this renderer alone (a selection flash) without
    // leaving its batch. White by default.
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
    // Order among transparent things (higher draws later, on top).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The world box of the mesh at the node's placement; empty without a mesh.
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
    Color tint_{};
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    int sortingOrder_ = 0;
};

}  // namespace ph
