// Resources: the assets built into the application, addressed by a relative
// path without extension below one root folder (the game uses
// "<dataDir>/resources"). "Jsons\Path01" and "Jsons/Path01" are the same
// resource: the file "<root>/Jsons/Path01.<ext>" for an extension of
// AssetLoaders' table. Paths that could leave the root are refused (see
// ResourcePath). Names match exactly, case included.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Result.h"
#include "engine/resources/Asset.h"

namespace ph {

// A resource file found for a path: where it is and what it holds.
struct ResourceFile {
    std::filesystem::path file;
    AssetKind kind;
    std::string name;  // the asset's name: the path's last segment
};

// Reads resources below one root folder. Cheap to copy; holds no assets.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    // The folder resource paths are taken below.
    const std::filesystem::path& Root() const { return root_; }

    // The file for `path`, of `kind` when given. When several files share the
    // name, the first in the extension table's order that fits wins. Failures
    // say whether the path was refused, nothing is there, or only a file of
    // another kind is.
    Result<ResourceFile> Locate(std::string_view path,
                                std::optional<AssetKind> kind = std::nullopt) const;
    // Reads and parses a located file; failures name the file and the fault.
    static Result<std::shared_ptr<Asset>> LoadFile(const ResourceFile& file);

    // Locate and LoadFile in one. The caller owns the new asset.
    Result<std::shared_ptr<Asset>> Load(std::string_view path,
                                        std::optional<AssetKind> kind = std::nullopt) const;
    // Load of the kind T stands for (any kind for Asset itself).
    template <typename T>
    Result<std::shared_ptr<T>> Load(std::string_view path) const;

private:
    std::filesystem::path root_;
};

template <typename T>
Result<std::shared_ptr<T>> Resources::Load(std::string_view path) const {
    static_assert(std::is_base_of_v<Asset, T>, "T must be an Asset");
    std::optional<AssetKind> kind;
    if constexpr (!std::is_same_v<T, Asset>) kind = T::StaticKind;
    Result<std::shared_ptr<Asset>> loaded = Load(path, kind);
    if (!loaded) return Fail(loaded.Error());
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(std::move(loaded).Value());
    if (!typed)
        return Fail("resource '" + std::string(path) + "': the loader made another class of asset");
    return typed;
}

}  // namespace ph
