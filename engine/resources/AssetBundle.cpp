/*
 * Checks a packed file from the outside in, then serves its entries by name. LoadFromBytes
 * verifies header, declared size and checksum before walking the index, and builds a bundle only
 * once every record has passed. The lookups rely on what that walk proved: names are strictly
 * sorted, and each entry's range lies inside the bytes. Load parses an entry on first request and
 * caches the asset in the entry itself.
 */
#include "engine/resources/AssetBundle.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/AssetLoaders.h"
#include "engine/resources/BundleFormat.h"

namespace ph {

namespace {
// Bytes from 0x80 up pass, so names may hold UTF-8 text.
bool IsControl(std::uint8_t c) {
    return c < 0x20 || c == 0x7F;
}
}  // namespace

AssetBundle::AssetBundle(std::string name, Bytes bytes, std::vector<Entry> entries)
    : name_(std::move(name)), bytes_(std::move(bytes)), entries_(std::move(entries)) {}

AssetBundle::~AssetBundle() = default;

Result<AssetBundle> AssetBundle::LoadFromBytes(Bytes bytes, std::string name) {
    const auto fail = [&](const std::string& why) {
        return Fail("asset bundle '" + name + "': " + why);
    };
    using F = BundleFormat;
    const std::size_t total = bytes.size();
    const std::uint8_t* p = bytes.data();

    // Tested before the minimum size, so a short file of another type is reported as not a bundle
    // rather than as truncated.
    if (total >= F::Magic.size() && std::memcmp(p, F::Magic.data(), F::Magic.size()) != 0)
        return fail("not an asset bundle (its first bytes are not \"PHAB\")");
    // Past this check, subtracting the trailer size from total, and the header size from sealed,
    // cannot wrap below zero.
    if (total < F::HeaderSize + F::TrailerSize)
        return fail("truncated: " + std::to_string(total) +
                    " bytes, less than a header and a checksum");
    const std::uint16_t version = F::ReadU16(p + 4);
    if (version != F::Version)
        return fail("format version " + std::to_string(version) + " is not one this build reads (" +
                    std::to_string(F::Version) + ")");
    if (F::ReadU16(p + 6) != 0) return fail("unknown flags set; written by a newer tool?");
    const std::uint64_t declared = F::ReadU64(p + 16);
    if (declared > total)
        return fail("truncated: " + std::to_string(total) + " of " + std::to_string(declared) +
                    " bytes");
    if (declared < total)
        return fail(std::to_string(total) + " bytes where the header says " +
                    std::to_string(declared));
    const std::size_t sealed = total - F::TrailerSize;
    // The checksum covers everything before the trailer, header included.
    if (F::Crc32({p, sealed}) != F::ReadU32(p + sealed))
        return fail("checksum mismatch: the file is damaged");

    // From here on the bytes are as written, but a tool may have written them
    // wrong, so every field is still checked before it is used.
    const std::uint32_t count = F::ReadU32(p + 8);
    const std::uint32_t indexSize = F::ReadU32(p + 12);
    if (indexSize > sealed - F::HeaderSize) return fail("the index runs past the end of the file");
    // The product is taken in 64 bits so that a huge count cannot wrap and slip through. It also
    // keeps the reserve below in proportion to the index's real size.
    if (std::uint64_t{count} * F::IndexRecordFixedSize > indexSize)
        return fail(std::to_string(count) + " entries cannot fit an index of " +
                    std::to_string(indexSize) + " bytes");

    std::vector<Entry> entries;
    entries.reserve(count);
    const std::size_t indexEnd = F::HeaderSize + indexSize;
    std::size_t at = F::HeaderSize;
    std::size_t expectedOffset = indexEnd;  // entries lie back to back after the index
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string where = "index record " + std::to_string(i);
        // at never passes indexEnd, so this unsigned subtraction cannot wrap. The same holds for
        // the check after the name length is read.
        if (indexEnd - at < F::IndexRecordFixedSize) return fail(where + " runs past the index");
        const std::size_t length = F::ReadU16(p + at);
        at += 2;
        if (length == 0 || length > F::MaxNameLength)
            return fail(where + ": name length " + std::to_string(length));
        // The two length bytes are already consumed, so what must still fit is the name and the
        // rest of the fixed part: kind, offset and size.
        if (indexEnd - at < length + F::IndexRecordFixedSize - 2)
            return fail(where + " runs past the index");
        if (std::any_of(p + at, p + at + length, IsControl))
            return fail(where + ": the name holds a control character");
        std::string entryName(reinterpret_cast<const char*>(p + at), length);
        at += length;
        const std::uint8_t kind = p[at];
        at += 1;
        const std::uint64_t offset = F::ReadU64(p + at);
        const std::uint64_t size = F::ReadU64(p + at + 8);
        at += 16;

        const std::string named = "entry '" + entryName + "'";
        if (kind == 0 || kind > LastAssetKind)
            return fail(named + ": unknown kind " + std::to_string(kind));
        // Names must rise strictly, because Find searches them by halving. A repeated name fails
        // here as well, since it is not less than itself.
        if (!entries.empty() && !(entries.back().name < entryName))
            return fail(named + ": names out of order or twice");
        // The offset is tested first: once it equals expectedOffset it is at most sealed, so the
        // subtraction cannot wrap. With an offset of 100 and sealed at 150, a size of 60 fails
        // because only 50 bytes are left.
        if (offset != expectedOffset || size > sealed - offset)
            return fail(named + ": its bytes are not where the index says");
        expectedOffset = static_cast<std::size_t>(offset + size);
        entries.push_back(Entry{std::move(entryName), static_cast<AssetKind>(kind),
                                static_cast<std::size_t>(offset), static_cast<std::size_t>(size),
                                nullptr});
    }
    if (at != indexEnd)
        return fail("the index has " + std::to_string(indexEnd - at) +
                    " bytes after its last record");
    // As entries lie back to back, ending exactly at the checksum proves that no byte is
    // unaccounted for.
    if (expectedOffset != sealed) return fail("bytes between the last entry and the checksum");
    // Entries hold offsets rather than pointers, so they stay right when the bytes move into the
    // bundle and when the bundle itself is moved.
    return AssetBundle(std::move(name), std::move(bytes), std::move(entries));
}

// lower_bound gives the first name not less than the one asked for, so equality still has to be
// checked: looking for "b" among "a" and "c" lands on "c".
const AssetBundle::Entry* AssetBundle::Find(std::string_view entryName) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entryName,
                               [](const Entry& e, std::string_view n) { return e.name < n; });
    return it != entries_.end() && it->name == entryName ? &*it : nullptr;
}

std::optional<AssetKind> AssetBundle::KindOf(std::string_view entryName) const {
    const Entry* e = Find(entryName);
    if (!e) return std::nullopt;
    return e->kind;
}

std::vector<std::string> AssetBundle::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

ByteView AssetBundle::EntryBytes(std::string_view entryName) const {
    const Entry* e = Find(entryName);
    // An entry of size 0 also gives an empty view; Contains tells the two cases apart.
    if (!e) return {};
    return {bytes_.data() + e->offset, e->size};
}

Result<std::shared_ptr<Asset>> AssetBundle::Load(std::string_view entryName,
                                                 std::optional<AssetKind> kind) const {
    const std::string where =
        "asset bundle '" + name_ + "': entry '" + std::string(entryName) + "'";
    const Entry* e = Find(entryName);
    if (!e) return Fail(where + " not found");
    // Checked before parsing, so a request for the wrong kind neither runs a loader nor fills the
    // cache.
    if (kind && e->kind != *kind)
        return Fail(where + " is of kind " + std::string(AssetKindName(e->kind)) + ", not " +
                    std::string(AssetKindName(*kind)));
    // loaded is mutable so that this const method can fill it. A failed parse stores nothing, and
    // the next call tries again. After a success every caller shares one object, so a change made
    // through one pointer shows through the others; Clone gives a separate one.
    if (!e->loaded) {
        // The last argument joins bundle and entry name: entry "button" of bundle "ui" is passed
        // as "ui:button".
        Result<std::shared_ptr<Asset>> made = AssetLoaders::Load(
            e->kind, ByteView{bytes_.data() + e->offset, e->size}, e->name, name_ + ":" + e->name);
        if (!made) return Fail(where + ": " + made.Error());
        e->loaded = std::move(made).Value();
    }
    return e->loaded;
}

}  // namespace ph
