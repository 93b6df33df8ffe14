/*
 * Computes the bundle checksum one byte at a time, using a 256-entry table built at compile time.
 */
#include "engine/resources/BundleFormat.h"

namespace ph {

namespace {
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();
}  // namespace

std::uint32_t BundleFormat::Crc32(ByteView bytes, std::uint32_t crc) {
    // Inverting on entry undoes the inversion on return, so passing an earlier result continues
    // the same checksum over the next bytes.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = CrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace ph
