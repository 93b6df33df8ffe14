// AssetBundle: a pack of named assets loaded from bytes in one piece (the
// game's "ui", "windows" and "materials" bundles). The layout is in
// BundleFormat.h. A bundle is checked whole when it is loaded: a truncated or
// damaged one fails and nothing of it is used. Entries are parsed when first
// asked for and kept, so each is parsed once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"
#include "engine/resources/Asset.h"

namespace ph {

class AssetBundle {
public:
    AssetBundle(AssetBundle&&) noexcept = default;
    AssetBundle& operator=(AssetBundle&&) noexcept = default;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;
    ~AssetBundle();

    // Checks the whole of `bytes` (header, checksum, index) and takes them
    // over. `name` names the bundle in messages ("ui"). Any fault is a
    // failure saying what is wrong; no bundle is made then.
    static Result<AssetBundle> LoadFromBytes(Bytes bytes, std::string name);

    // The name given at load, used in messages and by LoadedBundles.
    const std::string& Name() const { return name_; }
    // True when the bundle has an entry of that name.
    bool Contains(std::string_view entryName) const { return Find(entryName) != nullptr; }
    // The kind of an entry, if the bundle has it.
    std::optional<AssetKind> KindOf(std::string_view entryName) const;
    // Every entry's name, in ascending byte order.
    std::vector<std::string> EntryNames() const;
    // An entry's stored bytes; empty when absent. Valid while the bundle lives.
    ByteView EntryBytes(std::string_view entryName) const;

    // The asset of an entry, parsed on first use and shared afterwards. Fails
    // when the entry is missing, of a kind other than `kind` (when given), or
    // does not parse (the message names bundle and entry).
    Result<std::shared_ptr<Asset>> Load(std::string_view entryName,
                                        std::optional<AssetKind> kind = std::nullopt) const;
    // Load of the kind T stands for (any kind for Asset itself).
    template <typename T>
    Result<std::shared_ptr<T>> Load(std::string_view entryName) const;

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::size_t offset;
        std::size_t size;
        mutable std::shared_ptr<Asset> loaded;
    };
    AssetBundle(std::string name, Bytes bytes, std::vector<Entry> entries);
    const Entry* Find(std::string_view entryName) const;

    std::string name_;
    Bytes bytes_;
    std::vector<Entry> entries_;  // sorted by name
};

template <typename T>
Result<std::shared_ptr<T>> AssetBundle::Load(std::string_view entryName) const {
    static_assert(std::is_base_of_v<Asset, T>, "T must be an Asset");
    std::optional<AssetKind> kind;
    if constexpr (!std::is_same_v<T, Asset>) kind = T::StaticKind;
    Result<std::shared_ptr<Asset>> loaded = Load(entryName, kind);
    if (!loaded) return Fail(loaded.Error());
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(std::move(loaded).Value());
    if (!typed)
        return Fail("asset bundle '" + name_ + "': entry '" + std::string(entryName) +
                    "': the loader made another class of asset");
    return typed;
}

}  // namespace ph
