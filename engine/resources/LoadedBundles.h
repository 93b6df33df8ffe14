// LoadedBundles: the asset bundles loaded for the run, by name. Objects of one
// bundle may refer to the contents of another ("windows" uses pictures of
// "ui"), so a loaded bundle has to stay reachable even when the code that
// loaded it keeps no reference. Engine::Reset empties the set.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/resources/AssetBundle.h"

namespace ph {

class LoadedBundles {
public:
    // Keeps `bundle` for the run and hands back the shared bundle. A second
    // bundle of the same name is refused; the first stays.
    static Result<std::shared_ptr<AssetBundle>> Add(AssetBundle bundle);
    // The loaded bundle of that name, or null.
    static std::shared_ptr<AssetBundle> Find(std::string_view name);
    // Every loaded bundle, in the order they were added.
    static const std::vector<std::shared_ptr<AssetBundle>>& All();
};

}  // namespace ph
