/*
 * Fills the two registries that let content be created by name: component types under the strings
 * prefabs use, and a decoder for texture bytes tied to a file extension. The strings are part of
 * the content format, so changing one breaks prefabs that name it.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetLoaders.h"

namespace ph {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TextRenderer>("TextRenderer");
}

void RegisterRenderAssets() {
    AssetLoaders::RegisterKind(AssetKind::Texture,
                               [](ByteView bytes, std::string name,
                                  const std::string& source) -> Result<std::shared_ptr<Asset>> {
                                   // The decoder yields a Texture result while the registry wants
                                   // an Asset one, and the two Result types are distinct, so the
                                   // error or the pointer is unwrapped and wrapped again as the
                                   // base type.
                                   Result<std::shared_ptr<Texture>> t =
                                       Texture::Decode(bytes, std::move(name), source);
                                   if (!t) return Fail(t.Error());
                                   return std::shared_ptr<Asset>(std::move(t).Value());
                               });
    AssetLoaders::RegisterExtension(".png", AssetKind::Texture);
}

}  // namespace ph
