// BundleFormat: the byte layout of an asset bundle, shared by the reader
// (AssetBundle) and the writer (BundleWriter). All numbers little-endian.
//
//   offset  size  field
//   0       4     magic "PHAB"
//   4       2     format version (1)
//   6       2     flags, 0 (a reader refuses flags it does not know)
//   8       4     entry count
//   12      4     index size in bytes
//   16      8     file size in bytes, trailer included
//   24      ...   index: per entry, in ascending byte order of names
//                   2  name length n (1 to 1024)
//                   n  name (no control characters)
//                   1  kind (AssetKind)
//                   8  offset of the entry's bytes from the start of the file
//                   8  size of the entry's bytes
//   24+index ...  entry bytes, in index order, back to back
//   size-4  4     CRC-32 of every byte before it
//
// The checksum is there to catch damage (a copy cut short, flipped bits on
// storage): CRC-32 finds every burst of up to 32 flipped bits and, at our
// sizes, any other damage with odds of 2^-32 to slip through. It is not a
// defence against someone rewriting the file, who can rewrite a hash as
// easily; the data folder is read-only application data, and a signature
// would be the tool for that, not a longer hash. The reader still checks
// every field, so a bundle with a right checksum and wrong structure fails
// cleanly too.
//
// Version 1 is the only form there has been. A change of layout takes a new
// version number and a reader for the old one.
#pragma once

#include <array>
#include <cstdint>

#include "engine/resources/ResourcesTypes.h"

namespace ph {

class BundleFormat {
public:
    static constexpr std::array<std::uint8_t, 4> Magic{'P', 'H', 'A', 'B'};
    static constexpr std::uint16_t Version = 1;
    static constexpr std::size_t HeaderSize = 24;
    static constexpr std::size_t TrailerSize = 4;
    static constexpr std::size_t MaxNameLength = 1024;
    // Fixed part of an index record: name length, kind, offset, size.
    static constexpr std::size_t IndexRecordFixedSize = 2 + 1 + 8 + 8;

    // CRC-32 (the polynomial of zlib and PNG), continuing from `crc` (0 to start).
    static std::uint32_t Crc32(ByteView bytes, std::uint32_t crc = 0);

    static std::uint16_t ReadU16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t ReadU32(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
               (std::uint32_t{p[3]} << 24);
    }
    static std::uint64_t ReadU64(const std::uint8_t* p) {
        return ReadU32(p) | (std::uint64_t{ReadU32(p + 4)} << 32);
    }

    static void AppendU16(Bytes& out, std::uint16_t v) { AppendLittleEndian(out, v, 2); }
    static void AppendU32(Bytes& out, std::uint32_t v) { AppendLittleEndian(out, v, 4); }
    static void AppendU64(Bytes& out, std::uint64_t v) { AppendLittleEndian(out, v, 8); }

private:
    static void AppendLittleEndian(Bytes& out, std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

}  // namespace ph
