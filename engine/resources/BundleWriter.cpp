/*
 * Collects named entries in a sorted map and lays them out as one bundle. AddFolder hands its
 * files to AddFile, which finds the kind, reads the bytes and passes them to AddBytes, where the
 * rules on names and kinds are kept. Finish sizes everything first, then writes header, index,
 * data and checksum. It changes nothing in the writer, so more entries can be added and Finish
 * called again.
 */
#include "engine/resources/BundleWriter.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/resources/AssetLoaders.h"
#include "engine/resources/BundleFormat.h"
#include "engine/resources/FileBytes.h"

namespace ph {

namespace fs = std::filesystem;

namespace {
// Bounds the index: a record takes at most 19 + 1024 bytes, so a million of them need
// 1,043,000,000, well below the 4,294,967,295 that 32 bits hold.
constexpr std::size_t MaxEntries = 1'000'000;
}

Result<void> BundleWriter::AddBytes(std::string name, AssetKind kind, ByteView bytes) {
    if (name.empty()) return Fail("bundle entry: the name is empty");
    if (name.size() > BundleFormat::MaxNameLength)
        return Fail("bundle entry '" + name.substr(0, 40) + "...': the name is longer than " +
                    std::to_string(BundleFormat::MaxNameLength) + " bytes");
    if (std::any_of(name.begin(), name.end(), [](char c) {
            // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count
            // as below 0x20 without this cast.
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7F;
        }))
        return Fail("bundle entry '" + name + "': the name holds a control character");
    const auto k = static_cast<std::uint8_t>(kind);
    if (k == 0 || k > LastAssetKind)
        return Fail("bundle entry '" + name + "': unknown kind " + std::to_string(k));
    if (entries_.contains(name)) return Fail("bundle entry '" + name + "' is added twice");
    // Keeps the index within its 32-bit size field with room to spare.
    if (entries_.size() >= MaxEntries)
        return Fail("bundle entry '" + name + "': a bundle holds at most 1000000 entries");
    entries_.emplace(std::move(name), Entry{kind, Bytes(bytes.begin(), bytes.end())});
    return {};
}

Result<void> BundleWriter::AddFile(const fs::path& file, std::string name) {
    const std::optional<AssetKind> kind = AssetLoaders::KindOfExtension(file.extension().string());
    if (!kind)
        return Fail("file '" + file.string() + "': no asset kind for the extension '" +
                    file.extension().string() + "'");
    Result<Bytes> bytes = FileBytes::Read(file);
    if (!bytes) return Fail(bytes.Error());
    if (name.empty()) name = file.stem().string();
    return AddBytes(std::move(name), *kind, *bytes);
}

Result<void> BundleWriter::AddFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("'" + folder.string() + "' is not a folder");

    struct Found {
        fs::path file;
        std::string name;
    };
    std::vector<Found> found;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // A hidden folder must also be kept from being entered, or the files below it would still
        // turn up under names of their own.
        if (path.filename().string().starts_with(".")) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        fs::path relative = path.lexically_relative(folder);
        // Dropping the extension can make two files collide: coin.txt and coin.json both become
        // "coin", and the second is refused in AddBytes.
        relative.replace_extension();
        found.push_back({path, relative.generic_string()});
    }
    if (ec) return Fail("folder '" + folder.string() + "' cannot be listed: " + ec.message());

    // Checked in full before anything is added, so a failure adds nothing.
    BundleWriter staged;
    // Directory listings come in no fixed order; sorting by name makes the work, and which bad
    // file is reported first, less dependent on the file system.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    for (const Found& f : found)
        if (auto r = staged.AddFile(f.file, f.name); !r) return r;
    // merge would silently leave a name that already exists behind in `staged`, so clashes with
    // earlier entries are looked for first.
    for (auto& [name, entry] : staged.entries_)
        if (entries_.contains(name)) return Fail("bundle entry '" + name + "' is added twice");
    entries_.merge(staged.entries_);
    return {};
}

Bytes BundleWriter::Finish() const {
    using F = BundleFormat;
    // The index size is needed up front because each record stores an absolute offset. One entry
    // "coin" of 10 bytes gives an index of 19 + 4 = 23, data at 24 + 23 = 47 and a total of 47 +
    // 10 + 4 = 61.
    std::size_t indexSize = 0;
    std::size_t dataSize = 0;
    for (const auto& [name, entry] : entries_) {
        indexSize += F::IndexRecordFixedSize + name.size();
        dataSize += entry.bytes.size();
    }
    const std::size_t total = F::HeaderSize + indexSize + dataSize + F::TrailerSize;

    Bytes out;
    out.reserve(total);
    out.insert(out.end(), F::Magic.begin(), F::Magic.end());
    F::AppendU16(out, F::Version);
    F::AppendU16(out, 0);
    F::AppendU32(out, static_cast<std::uint32_t>(entries_.size()));
    F::AppendU32(out, static_cast<std::uint32_t>(indexSize));
    F::AppendU64(out, total);
    std::uint64_t offset = F::HeaderSize + indexSize;
    for (const auto& [name, entry] : entries_) {
        F::AppendU16(out, static_cast<std::uint16_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(static_cast<std::uint8_t>(entry.kind));
        F::AppendU64(out, offset);
        F::AppendU64(out, entry.bytes.size());
        offset += entry.bytes.size();
    }
    // The same map order as the index loop, which is what makes the running offsets above point at
    // the right bytes.
    for (const auto& [name, entry] : entries_)
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    // The checksum is computed before AppendU32 adds anything, so it covers everything up to the
    // trailer and not itself.
    F::AppendU32(out, F::Crc32(out));
    return out;
}

Result<void> BundleWriter::WriteTo(const fs::path& file) const {
    return FileBytes::Write(file, Finish());
}

}  // namespace ph
