/*
 * Builds a prefab asset from JSON by letting ph::Prefab do the parsing and wrapping what it
 * returns.
 */
#include "engine/resources/PrefabAsset.h"

namespace ph {

PrefabAsset::PrefabAsset(std::string name, ph::Prefab prefab)
    : Asset(std::move(name), StaticKind), prefab_(std::move(prefab)) {}

Result<std::shared_ptr<PrefabAsset>> PrefabAsset::Parse(std::string_view jsonText, std::string name,
                                                        const std::string& source) {
    Result<ph::Prefab> parsed = ph::Prefab::Parse(jsonText, source);
    if (!parsed) return Fail(parsed.Error());
    return std::make_shared<PrefabAsset>(std::move(name), std::move(parsed).Value());
}

std::shared_ptr<Asset> PrefabAsset::Clone() const {
    // Uses the implicit copy constructor, so a field added later is cloned only if it is copyable.
    return std::make_shared<PrefabAsset>(*this);
}

}  // namespace ph
