// The renderer's entries in the engine's registries, so content can name
// them: its components by type name in prefabs, and pictures by file
// extension for Resources and asset bundles. Call once at start; both
// registries hold code, not state, so Engine::Reset leaves them alone.
#pragma once

namespace ph {

// "Camera", "Light", "MeshRenderer", "SpriteRenderer", "SpriteAnimation",
// "ParticleSystem" and "TextRenderer" for prefabs.
void RegisterRenderComponents();
// Textures (AssetKind::Texture) from ".png" files and bundle entries.
void RegisterRenderAssets();

}  // namespace ph
