// Asset bundles: any bytes are checked as a bundle and, when they load,
// every entry is listed, read and parsed as its kind. Loading must end in a
// bundle or a failure, and parsing an entry likewise. The first byte picks
// how the rest is used: odd means "mend the size and checksum first", so the
// index and entry checks behind the checksum are reached too; even means
// the bytes as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleFormat.h"

namespace {

void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutU64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ph::Bytes bytes(data + 1, data + size);
    if ((data[0] & 1) != 0 &&
        bytes.size() >= ph::BundleFormat::HeaderSize + ph::BundleFormat::TrailerSize) {
        PutU64(bytes.data() + 16, bytes.size());
        const std::size_t body = bytes.size() - ph::BundleFormat::TrailerSize;
        PutU32(bytes.data() + body, ph::BundleFormat::Crc32(ph::ByteView(bytes.data(), body)));
    }
    auto bundle = ph::AssetBundle::LoadFromBytes(std::move(bytes), "fuzz");
    if (!bundle) return 0;
    for (const std::string& name : bundle->EntryNames()) {
        if (!bundle->Contains(name) || !bundle->KindOf(name)) __builtin_trap();
        (void)bundle->EntryBytes(name);
        (void)bundle->Load(name);
        // A second load gives the asset kept from the first.
        (void)bundle->Load(name);
    }
    return 0;
}
