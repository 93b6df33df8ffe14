/*
 * Looks up a picture in an atlas that ResourceManager loads and caches.
 */
#include "game/util/resources/AtlasManager.h"

#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"

const ph::AtlasSprite* AtlasManager::GetSprite(const std::string& atlasName,
                                               const std::string& spriteName) {
    // Caching is asked for because the returned raw pointer must outlive this local reference to
    // the atlas.
    std::shared_ptr<ph::AtlasAsset> atlas =
        ResourceManager::LoadResource<ph::AtlasAsset>(atlasName, true, false);
    if (!atlas) return nullptr;
    const ph::AtlasSprite* sprite = atlas->FindSprite(spriteName);
    if (!sprite) Dbg::LogError("Sprite not found " + spriteName + " in atlas " + atlasName);
    return sprite;
}
