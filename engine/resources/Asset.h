// Asset: the common base of everything the resource service loads (texts,
// prefabs, atlases, and later clips, textures, materials). Assets are shared:
// whoever loads one holds a std::shared_ptr, and caches hold another.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

// A loaded asset with its name and kind. Concrete kinds declare
// `static constexpr AssetKind StaticKind`, which typed loads use to pick files
// and bundle entries of that kind.
class Asset {
public:
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    // The asset's name: the file name without extension, or the bundle entry's name.
    const std::string& Name() const { return name_; }
    // What this asset is.
    AssetKind Kind() const { return kind_; }
    // A new independent asset equal to this one; the caller owns it.
    virtual std::shared_ptr<Asset> Clone() const = 0;

protected:
    Asset(std::string name, AssetKind kind) : name_(std::move(name)), kind_(kind) {}

private:
    std::string name_;
    AssetKind kind_;
};

}  // namespace ph
