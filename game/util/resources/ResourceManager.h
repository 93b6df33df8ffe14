// ResourceManager: loads the assets built into the application by relative
// path without extension ("BuildInfo", "Jsons\Path01", "Items\Fruit\Apple"),
// keeps those asked for with caching, and places copies of scene objects.
// The resources live in "<dataDir>/resources" (ph::Settings); tests point it
// elsewhere with SetResourcesRoot.
//
// A kind is asked for by asset class: LoadResource<ph::TextAsset>(...),
// LoadResource<ph::AtlasAsset>(...), or ph::Asset for any kind. LoadAsset
// takes a component class and returns that component of the copy's root
// (ph::Node itself returns the copy's root node).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/Asset.h"
#include "engine/resources/PrefabAsset.h"
#include "game/util/Dbg.h"

class ResourceManager {
public:
    using Cache = std::unordered_map<std::string, std::shared_ptr<ph::Asset>>;

    // The cache: resource path, compared byte for byte as the caller wrote it,
    // to the loaded asset. Filled by loads that ask for caching and never
    // emptied during a run; ph::Engine::Reset empties it.
    static inline Cache ht;

    // The asset at `path` as a T, or null. A cached path gives the cached asset
    // itself when it is a T and null otherwise. Else the asset is loaded,
    // kept when `isCatch`, and handed back, or a new copy of it when
    // `instantiate`. A missing resource logs "Resource not found " + path.
    template <typename T>
    static std::shared_ptr<T> LoadResource(const std::string& path, bool isCatch,
                                           bool instantiate = false);

    // Loads the scene object at `assetName` (cached when `isCache`), places a
    // copy under `father` (under DefaultFather when null, a scene root when
    // that is null too) and returns the copy's T. On failure logs
    // "clone Object failed " + assetName, leaves nothing in the scene and
    // returns null. The scene owns the copy.
    template <typename T>
    static T* LoadAsset(const std::string& assetName, bool isCache, ph::Node* father = nullptr);
    // LoadAsset with T::ClassName as the asset name and no parent.
    template <typename T>
    static T* LoadAsset(bool isCache);
    // A lone asset name would turn into the bool above and load T::ClassName.
    template <typename T>
    static T* LoadAsset(const char* assetName) = delete;
    template <typename T>
    static T* LoadAsset(const std::string& assetName) = delete;

    // Where copies go when the caller names no parent; null (the start)
    // means the scene's top level. It is let go of when its node is destroyed.
    static ph::Node* DefaultFather();
    static void SetDefaultFather(ph::Node* father);

    // The resources folder: the one set here, else "<dataDir>/resources" of
    // ph::Settings::Current(). An empty path goes back to the settings.
    static void SetResourcesRoot(std::filesystem::path root);
    static std::filesystem::path ResourcesRoot();

private:
    static std::shared_ptr<ph::Asset> Load(const std::string& path,
                                           std::optional<ph::AssetKind> kind);
    static void Watch();
    static void LogCloneFailed(const std::string& assetName, const std::string& reason);
};

template <typename T>
std::shared_ptr<T> ResourceManager::LoadResource(const std::string& path, bool isCatch,
                                                 bool instantiate) {
    static_assert(std::is_base_of_v<ph::Asset, T>, "LoadResource takes an asset class");
    Watch();
    if (auto it = ht.find(path); it != ht.end()) return std::dynamic_pointer_cast<T>(it->second);

    std::optional<ph::AssetKind> kind;
    if constexpr (!std::is_same_v<T, ph::Asset>) kind = T::StaticKind;
    std::shared_ptr<T> asset = std::dynamic_pointer_cast<T>(Load(path, kind));
    if (!asset) return nullptr;
    if (isCatch) ht.emplace(path, asset);
    if (instantiate) return std::dynamic_pointer_cast<T>(asset->Clone());
    return asset;
}

template <typename T>
T* ResourceManager::LoadAsset(const std::string& assetName, bool isCache, ph::Node* father) {
    static_assert(std::is_base_of_v<ph::Component, T> || std::is_same_v<T, ph::Node>,
                  "LoadAsset takes a component class or ph::Node");
    std::shared_ptr<ph::PrefabAsset> prefab =
        LoadResource<ph::PrefabAsset>(assetName, isCache, false);
    if (!prefab) {
        LogCloneFailed(assetName, {});
        return nullptr;
    }
    ph::Result<ph::Node*> copy = prefab->Instantiate(father ? father : DefaultFather());
    if (!copy) {
        LogCloneFailed(assetName, copy.Error());
        return nullptr;
    }
    ph::Node* root = *copy;
    if constexpr (std::is_same_v<T, ph::Node>) {
        return root;
    } else {
        if (T* component = root->GetComponent<T>()) return component;
        // Nobody could reach a copy without the component asked for, so it
        // would live on in the scene unseen.
        root->GetScene().DestroyImmediate(root);
        LogCloneFailed(assetName, "the copy's root has no component of the kind asked for");
        return nullptr;
    }
}

template <typename T>
T* ResourceManager::LoadAsset(bool isCache) {
    static_assert(
        requires { std::string(T::ClassName); },
        "T declares static constexpr const char* ClassName");
    return LoadAsset<T>(std::string(T::ClassName), isCache, nullptr);
}
