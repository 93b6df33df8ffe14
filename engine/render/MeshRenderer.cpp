/*
 * Ties a mesh renderer to the render world for as long as it is enabled, and supplies its private
 * material, world bounds and prefab fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/RenderWorld.h"

namespace ph {

const std::shared_ptr<Material>& MeshRenderer::MaterialInstance() {
    // The flag makes later calls return the same copy; SetSharedMaterial clears it, so the next
    // call clones again.
    if (!ownsInstance_) {
        material_ = material_ ? material_->Clone() : Material::Create();
        ownsInstance_ = true;
    }
    return material_;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return {};
    return mesh_->LocalBounds().Transformed(GetNode()->LocalToWorld());
}

void MeshRenderer::OnEnable() {
    RenderWorld::Add(this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Remove(this);
}

Result<void> MeshRenderer::ReadFields(const PrefabFields& fields) {
    // The first failed read returns at once, leaving fields already read changed.
    if (auto r = fields.Read("castShadows", castShadows_); !r) return r;
    if (auto r = fields.Read("receiveShadows", receiveShadows_); !r) return r;
    if (auto r = fields.Read("tint", tint_); !r) return r;
    if (auto r = fields.Read("sortingOrder", sortingOrder_); !r) return r;
    return {};
}

}  // namespace ph
