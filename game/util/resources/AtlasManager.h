// AtlasManager: pictures out of the picture atlases held in the resources.
#pragma once

#include <string>

#include "engine/resources/AtlasAsset.h"

class AtlasManager {
public:
    // The picture `spriteName` of the atlas at resource path `atlasName`; the
    // atlas is loaded once and kept in ResourceManager's cache. Null when the
    // atlas is missing (ResourceManager logs it) or has no such picture
    // (logged here). The picture lives as long as the cached atlas: the run.
    static const ph::AtlasSprite* GetSprite(const std::string& atlasName,
                                            const std::string& spriteName);
};
