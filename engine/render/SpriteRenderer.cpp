/*
 * Lists the component in RenderWorld from enable to disable, and reads its prefab fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Prefab.h"
#include "engine/render/RenderWorld.h"

namespace ph {

void SpriteRenderer::OnEnable() {
    RenderWorld::Add(this);
}
void SpriteRenderer::OnDisable() {
    RenderWorld::Remove(this);
}

// Stops at the first error; fields read before it keep their new values.
Result<void> SpriteRenderer::ReadFields(const PrefabFields& fields) {
    if (auto r = fields.Read("color", color_); !r) return r;
    if (auto r = fields.Read("flipX", flipX_); !r) return r;
    if (auto r = fields.Read("flipY", flipY_); !r) return r;
    if (auto r = fields.Read("sortingOrder", sortingOrder_); !r) return r;
    return {};
}

}  // namespace ph
