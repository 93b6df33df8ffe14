/*
 * Turns bytes into assets through one process-wide table that maps extensions to kinds and kinds
 * to loader functions. A caller can ask KindOfExtension for the kind and hand it to Load with the
 * bytes; Load checks HasLoader and then calls the stored function. The built-in entries go in when
 * the table is first touched, and the Register methods change that same table, so a replaced
 * loader serves the calls to Load that follow.
 */
#include "engine/resources/AssetLoaders.h"

#include <algorithm>
#include <array>

#include "engine/resources/AtlasAsset.h"
#include "engine/resources/PrefabAsset.h"
#include "engine/resources/TextAsset.h"

namespace ph {

namespace {
std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct Table {
    // Indexed by the numeric value of the kind, hence the size of LastAssetKind + 1. A slot nobody
    // filled holds an empty std::function, which is how HasLoader tells that a kind cannot be
    // made.
    std::array<AssetLoaders::Loader, LastAssetKind + 1> loaders;
    std::vector<std::pair<std::string, AssetKind>> extensions;

    Table() {
        loaders[static_cast<std::size_t>(AssetKind::Text)] = [](ByteView bytes, std::string name,
                                                                const std::string&) {
            return Result<std::shared_ptr<Asset>>(
                std::make_shared<TextAsset>(std::move(name), bytes));
        };
        loaders[static_cast<std::size_t>(AssetKind::Prefab)] = [](ByteView bytes, std::string name,
                                                                  const std::string& source) {
            auto made = PrefabAsset::Parse(AsText(bytes), std::move(name), source);
            if (!made) return Result<std::shared_ptr<Asset>>(Fail(made.Error()));
            return Result<std::shared_ptr<Asset>>(std::move(made).Value());
        };
        loaders[static_cast<std::size_t>(AssetKind::Atlas)] = [](ByteView bytes, std::string name,
                                                                 const std::string& source) {
            // Parse yields a pointer to AtlasAsset, so success and failure are both wrapped again
            // in a Result of the base pointer that Loader promises.
            auto made = AtlasAsset::Parse(AsText(bytes), std::move(name), source);
            if (!made) return Result<std::shared_ptr<Asset>>(Fail(made.Error()));
            return Result<std::shared_ptr<Asset>>(std::move(made).Value());
        };
        extensions = {{".txt", AssetKind::Text},
                      {".json", AssetKind::Text},
                      {".bytes", AssetKind::Text},
                      {".prefab", AssetKind::Prefab},
                      {".atlas", AssetKind::Atlas}};
    }
};

Table& TheTable() {
    // Built on the first call, so code that registers during static initialisation finds the
    // built-in entries in place, whatever order the files are initialised in.
    static Table table;
    return table;
}
}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Prefab:
            return "prefab";
        case AssetKind::Atlas:
            return "atlas";
        case AssetKind::AudioClip:
            return "audio clip";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Material:
            return "material";
    }
    return "unknown kind";
}

void AssetLoaders::RegisterKind(AssetKind kind, Loader loader) {
    TheTable().loaders[static_cast<std::size_t>(kind)] = std::move(loader);
}

void AssetLoaders::RegisterExtension(std::string extension, AssetKind kind) {
    auto& extensions = TheTable().extensions;
    auto it = std::find_if(extensions.begin(), extensions.end(),
                           [&](const auto& e) { return e.first == extension; });
    if (it != extensions.end())
        it->second = kind;
    else
        extensions.emplace_back(std::move(extension), kind);
}

std::optional<AssetKind> AssetLoaders::KindOfExtension(std::string_view extension) {
    for (const auto& [ext, kind] : TheTable().extensions)
        if (ext == extension) return kind;
    return std::nullopt;
}

const std::vector<std::pair<std::string, AssetKind>>& AssetLoaders::Extensions() {
    // The live vector, not a copy: registering a new extension while looping over it can
    // invalidate the loop's iterators.
    return TheTable().extensions;
}

bool AssetLoaders::HasLoader(AssetKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // The bound comes first, so a kind value past the end of the array gives false instead of an
    // out-of-range read.
    return index < TheTable().loaders.size() && TheTable().loaders[index];
}

Result<std::shared_ptr<Asset>> AssetLoaders::Load(AssetKind kind, ByteView bytes, std::string name,
                                                  const std::string& source) {
    // Calling an empty std::function would throw, so a kind without a loader is turned into a
    // failure value before the call.
    if (!HasLoader(kind))
        return Fail("'" + source + "': no loader for " + std::string(AssetKindName(kind)) +
                    " assets in this build");
    return TheTable().loaders[static_cast<std::size_t>(kind)](bytes, std::move(name), source);
}

}  // namespace ph
