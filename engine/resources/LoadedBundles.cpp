/*
 * Holds the loaded bundles in one function-local set that all the static methods reach through
 * Get.
 */
#include "engine/resources/LoadedBundles.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"

namespace ph {

namespace {
// A frame service only so that Engine::Reset lets go of the bundles.
class BundleSet : public FrameSystem {
public:
    // Install runs on every call, not only when the set is made, so it has to accept a service it
    // already knows.
    static BundleSet& Get() {
        static BundleSet set;
        Engine::Install(set);
        return set;
    }
    void Step(FramePhase phase) override { (void)phase; }
    void Reset() override { bundles.clear(); }

    std::vector<std::shared_ptr<AssetBundle>> bundles;
};
}  // namespace

Result<std::shared_ptr<AssetBundle>> LoadedBundles::Add(AssetBundle bundle) {
    // Checked before the move below, which takes the name along with the bundle.
    if (Find(bundle.Name())) return Fail("asset bundle '" + bundle.Name() + "' is loaded already");
    auto shared = std::make_shared<AssetBundle>(std::move(bundle));
    BundleSet::Get().bundles.push_back(shared);
    return shared;
}

std::shared_ptr<AssetBundle> LoadedBundles::Find(std::string_view name) {
    for (const auto& b : BundleSet::Get().bundles)
        if (b->Name() == name) return b;
    return nullptr;
}

// This is the live list: a later Add may reallocate it, so don't add while iterating.
const std::vector<std::shared_ptr<AssetBundle>>& LoadedBundles::All() {
    return BundleSet::Get().bundles;
}

}  // namespace ph
