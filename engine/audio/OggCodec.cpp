/*
 * Turns a whole Ogg Vorbis file in memory into interleaved 16-bit samples. CheckPages first walks
 * the container and verifies every page, so a cut or damaged file fails with the byte position of
 * the fault before the decoder sees it. Only then does stb_vorbis decode the stream, and its
 * output is checked and copied into PcmData.
 */
#include "engine/audio/OggCodec.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace ph {

namespace {
constexpr std::size_t PageHeaderSize = 27;
constexpr std::uint8_t FlagBeginOfStream = 0x02;
constexpr std::uint8_t FlagEndOfStream = 0x04;

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected,
// starting from 0, over the page with its checksum field taken as zero.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            // The byte sits in the top bits and moves left; whenever a 1 falls out at the top, the
            // polynomial is mixed in. The table holds the result of eight such steps for each byte
            // value.
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

std::uint32_t PageCrc(const std::uint8_t* page, std::size_t size) {
    const auto& table = CrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes 22 to 25 hold the stored checksum and count as zero.
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Reads a little-endian number byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Walks the pages from the first byte to the last; every byte must belong to
// a complete, intact page and the last page must end the stream.
Result<void> CheckPages(ByteView bytes, const std::string& where) {
    std::size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        const std::uint8_t* page = bytes.data() + at;
        // Each length check comes before the reads that depend on it: the 4 byte mark, the 27 byte
        // header, the segment table, then the body. Keep this order, or a short file is read past
        // its end.
        if (left < 4 || std::memcmp(page, "OggS", 4) != 0)
            return Fail(where + "no Ogg page at byte " + std::to_string(at) +
                        (at == 0 ? " (not an Ogg file)" : " (damaged or trailing data)"));
        if (left < PageHeaderSize)
            return Fail(where + "Ogg file is cut short: the page at byte " + std::to_string(at) +
                        " has only " + std::to_string(left) + " of its 27 header bytes");
        const std::size_t segments = page[26];
        if (left < PageHeaderSize + segments)
            return Fail(where +
                        "Ogg file is cut short inside the segment table of the page at byte " +
                        std::to_string(at));
        std::size_t body = 0;
        // Each table entry is the size of one segment, 0 to 255 bytes. Entries 255, 255 and 10
        // give a body of 520 and a page of 27 + 3 + 520 = 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += page[PageHeaderSize + i];
        const std::size_t pageSize = PageHeaderSize + segments + body;
        if (left < pageSize)
            return Fail(where + "Ogg file is cut short: the page at byte " + std::to_string(at) +
                        " needs " + std::to_string(pageSize) + " bytes, " + std::to_string(left) +
                        " are there");
        if (at == 0 && !(page[5] & FlagBeginOfStream))
            return Fail(where + "Ogg file does not start with a beginning-of-stream page");
        if (PageCrc(page, pageSize) != U32(page + 22))
            return Fail(where + "Ogg page at byte " + std::to_string(at) +
                        " fails its checksum (damaged)");
        // Overwritten by every page, so only the last page's flag counts after the loop.
        ended = (page[5] & FlagEndOfStream) != 0;
        at += pageSize;
    }
    if (!ended) return Fail(where + "Ogg file is cut short: the stream has no end-of-stream page");
    return {};
}

struct FreeDeleter {
    // stb_vorbis allocates its output with malloc, so it must go back through free, not delete.
    void operator()(short* p) const { std::free(p); }
};
}  // namespace

Result<PcmData> OggCodec::Decode(ByteView bytes, const std::string& source) {
    const std::string where = "'" + source + "': ";
    if (bytes.empty()) return Fail(where + "Ogg file is empty");
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail(where + "Ogg file is too large");
    if (Result<void> pages = CheckPages(bytes, where); !pages) return Fail(pages.Error());

    int channels = 0;
    int sampleRate = 0;
    short* raw = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &sampleRate, &raw);
    // Owned before any check, so every return below frees the buffer.
    std::unique_ptr<short, FreeDeleter> decoded(raw);
    if (frames < 0 || !decoded) return Fail(where + "Ogg stream is not Vorbis audio or is damaged");
    if (channels != 1 && channels != 2)
        return Fail(where + "Ogg stream has " + std::to_string(channels) +
                    " channels (1 or 2 are read)");
    if (sampleRate <= 0) return Fail(where + "Ogg stream has no sample rate");
    if (frames == 0) return Fail(where + "Ogg stream holds no sample frames");

    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = sampleRate;
    // stb_vorbis counts samples per channel, so 1000 stereo frames are 2000 values. Both factors
    // are widened first to keep the product out of int range limits.
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    pcm.samples.assign(decoded.get(), decoded.get() + count);
    return pcm;
}

}  // namespace ph
