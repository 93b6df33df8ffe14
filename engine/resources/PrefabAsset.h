// PrefabAsset: an authored node tree as a resource or bundle entry, ready to
// be instantiated into the scene any number of times.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/resources/Asset.h"

namespace ph {

// A parsed prefab. Instantiating it builds a new tree; the asset itself never
// changes, so one cached asset serves every copy.
class PrefabAsset : public Asset {
public:
    static constexpr AssetKind StaticKind = AssetKind::Prefab;

    // Parses the prefab JSON; `name` is the asset's name, `source` names the
    // file or bundle entry in messages.
    static Result<std::shared_ptr<PrefabAsset>> Parse(std::string_view jsonText, std::string name,
                                                      const std::string& source);

    // The parsed prefab.
    const ph::Prefab& GetPrefab() const { return prefab_; }
    // Builds a copy as the last child of `parent` (a scene root when null); on
    // failure nothing is left in the scene. The scene owns the copy.
    Result<Node*> Instantiate(Node* parent = nullptr) const { return prefab_.Instantiate(parent); }

    std::shared_ptr<Asset> Clone() const override;

    // Wraps a prefab parsed elsewhere.
    PrefabAsset(std::string name, ph::Prefab prefab);

private:
    ph::Prefab prefab_;
};

}  // namespace ph
