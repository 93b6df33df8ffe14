/*
 * Finds the file for an extensionless path by trying each known extension in table order, then
 * reads it and hands the bytes to the loader for its kind. Each step passes a failure up as a
 * Result.
 */
#include "engine/resources/Resources.h"

#include <system_error>

#include "engine/resources/AssetLoaders.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/ResourcePath.h"

namespace ph {

namespace fs = std::filesystem;

Result<ResourceFile> Resources::Locate(std::string_view path, std::optional<AssetKind> kind) const {
    Result<std::vector<std::string>> segments = ResourcePath::Split(path);
    if (!segments) return Fail("resource " + segments.Error());

    fs::path base = root_;
    for (const std::string& s : *segments) base /= s;
    const std::string& name = segments->back();

    std::optional<AssetKind> otherKind;
    for (const auto& [extension, extensionKind] : AssetLoaders::Extensions()) {
        // One file of another kind is enough for the message, so later mismatches skip the disk
        // check.
        if (kind && extensionKind != *kind && otherKind) continue;
        fs::path candidate = base;
        // Appends to the name as it stands; replace_extension would cut "v1.2" down to "v1" first.
        candidate += extension;
        // With an error code the check doesn't throw; a file that can't be examined counts as
        // absent.
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (kind && extensionKind != *kind) {
            otherKind = extensionKind;
            continue;
        }
        return ResourceFile{std::move(candidate), extensionKind, name};
    }
    const std::string what = "resource '" + std::string(path) + "'";
    // Set only when a kind was asked for, so *kind holds a value here.
    if (otherKind)
        return Fail(what + " is of kind " + std::string(AssetKindName(*otherKind)) + ", not " +
                    std::string(AssetKindName(*kind)));
    return Fail(what + " not found under '" + root_.string() + "'");
}

Result<std::shared_ptr<Asset>> Resources::LoadFile(const ResourceFile& file) {
    Result<Bytes> bytes = FileBytes::Read(file.file);
    if (!bytes) return Fail(bytes.Error());
    return AssetLoaders::Load(file.kind, *bytes, file.name, file.file.string());
}

Result<std::shared_ptr<Asset>> Resources::Load(std::string_view path,
                                               std::optional<AssetKind> kind) const {
    Result<ResourceFile> file = Locate(path, kind);
    if (!file) return Fail(file.Error());
    return LoadFile(*file);
}

}  // namespace ph
