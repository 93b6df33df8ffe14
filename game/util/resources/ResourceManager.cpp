#include "game/util/resources/ResourceManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"

namespace {
// Ties the manager's class-wide state to the engine: the cache and the
// default parent go with ph::Engine::Reset, and the parent with its node.
class ResourceManagerWatch : public ph::FrameSystem {
public:
    void Step(ph::FramePhase phase) override { (void)phase; }
    void Reset() override {
        ResourceManager::ht.clear();
        defaultFather = nullptr;
    }
    void NodeDestroyed(ph::Node& node) override {
        if (&node == defaultFather) defaultFather = nullptr;
    }

    ph::Node* defaultFather = nullptr;
    std::filesystem::path root;  // settings, not state: kept across resets
};

ResourceManagerWatch& TheWatch() {
    static ResourceManagerWatch watch;
    return watch;
}
}  // namespace

void ResourceManager::Watch() {
    ph::Engine::Install(TheWatch());
}

ph::Node* ResourceManager::DefaultFather() {
    return TheWatch().defaultFather;
}

void ResourceManager::SetDefaultFather(ph::Node* father) {
    Watch();
    TheWatch().defaultFather = father;
}

void ResourceManager::SetResourcesRoot(std::filesystem::path root) {
    TheWatch().root = std::move(root);
}

std::filesystem::path ResourceManager::ResourcesRoot() {
    if (!TheWatch().root.empty()) return TheWatch().root;
    return std::filesystem::path(ph::Settings::Current().dataDir) / "resources";
}

std::shared_ptr<ph::Asset> ResourceManager::Load(const std::string& path,
                                                 std::optional<ph::AssetKind> kind) {
    const ph::Resources resources(ResourcesRoot());
    ph::Result<ph::ResourceFile> file = resources.Locate(path, kind);
    if (!file) {
        Dbg::LogError("Resource not found " + path);
        return nullptr;
    }
    ph::Result<std::shared_ptr<ph::Asset>> asset = ph::Resources::LoadFile(*file);
    if (!asset) {
        // Found but unreadable is a content fault, not a missing resource:
        // the message names the file and what is wrong with it.
        Dbg::LogError(asset.Error());
        return nullptr;
    }
    return std::move(asset).Value();
}

void ResourceManager::LogCloneFailed(const std::string& assetName, const std::string& reason) {
    Dbg::LogError("clone Object failed " + assetName);
    if (!reason.empty()) Dbg::LogError(reason);
}
