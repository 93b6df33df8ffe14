// BundleWriter: builds asset bundles (layout in BundleFormat.h) for the content
// pipeline and the packbundle tool. The output depends only on the entries:
// they are written in ascending byte order of their names, whatever order
// they were added in, so the same folder always packs to the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class BundleWriter {
public:
    // Adds an entry from bytes. Refused: an empty name, one longer than 1024
    // bytes or holding a control character, and a name already added.
    Result<void> AddBytes(std::string name, AssetKind kind, ByteView bytes);
    // Adds a file; its kind comes from its extension (AssetLoaders' table) and
    // its name is `name`, or the file name without extension when empty.
    Result<void> AddFile(const std::filesystem::path& file, std::string name = {});
    // Adds every file below `folder` (hidden ones, starting with ".", are
    // left out), each named by its path below `folder` without extension,
    // with "/" between folders: "Popups/RateWindow". A file whose extension
    // has no kind is a failure naming it, and then nothing of the folder is
    // added.
    Result<void> AddFolder(const std::filesystem::path& folder);

    // Entries added so far.
    std::size_t EntryCount() const { return entries_.size(); }
    // The bundle's bytes.
    Bytes Finish() const;
    // Writes the bundle to `file`, replacing it only once it is fully written.
    Result<void> WriteTo(const std::filesystem::path& file) const;

private:
    struct Entry {
        AssetKind kind;
        Bytes bytes;
    };
    std::map<std::string, Entry, std::less<>> entries_;  // std::string's order is byte order
};

}  // namespace ph
