// AssetLoaders: which kind a file extension means, and how each kind is made
// from bytes. The built-in table:
//
//   extension   kind     asset
//   .txt        Text     TextAsset
//   .json       Text     TextAsset
//   .bytes      Text     TextAsset
//   .prefab     Prefab   PrefabAsset (prefab JSON, see engine/core/Prefab.h)
//   .atlas      Atlas    AtlasAsset (atlas index JSON, see AtlasAsset.h)
//
// Extensions are matched exactly, lower case. A later service adds its kind by
// registering a loader and its extensions (".ogg" for AudioClip, say). The
// table holds code, not state, so Engine::Reset leaves it alone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/resources/Asset.h"

namespace ph {

class AssetLoaders {
public:
    // Makes an asset named `name` from bytes; `source` names the file or bundle
    // entry in messages. The bytes are borrowed for the call only.
    using Loader = std::function<Result<std::shared_ptr<Asset>>(ByteView bytes, std::string name,
                                                                const std::string& source)>;

    // Sets the loader of `kind`, replacing an earlier one.
    static void RegisterKind(AssetKind kind, Loader loader);
    // Maps `extension` (with its dot: ".ogg") to `kind`; an extension already
    // mapped is moved to the new kind and keeps its place in the order.
    static void RegisterExtension(std::string extension, AssetKind kind);

    // The kind an extension stands for, if any.
    static std::optional<AssetKind> KindOfExtension(std::string_view extension);
    // Every mapped extension with its kind, in the order files are tried.
    static const std::vector<std::pair<std::string, AssetKind>>& Extensions();
    // True when `kind` has a loader.
    static bool HasLoader(AssetKind kind);
    // Makes an asset of `kind`; a kind without a loader is a failure.
    static Result<std::shared_ptr<Asset>> Load(AssetKind kind, ByteView bytes, std::string name,
                                               const std::string& source);
};

}  // namespace ph
