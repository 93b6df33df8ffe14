/*
 * Converts between WAV bytes and interleaved 16-bit samples. Decode walks the chunks in file
 * order, has ReadFormat validate the "fmt " chunk, and uses that result to size and convert the
 * "data" chunk. The first "data" chunk ends the walk, so the format must come before it and
 * whatever follows it is not looked at. Encode writes a fixed 44-byte header followed by the
 * samples.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace ph {

namespace {
constexpr std::uint16_t FormatPcm = 1;
// With this tag the real format is held in the sub-format GUID further into the chunk.
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// The tail of the PCM sub-format GUID; its first two bytes are the format tag.
constexpr std::uint8_t PcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads low byte first, one byte at a time, so neither alignment nor the host's byte order
// matters: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void PutTag(Bytes& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// Once ReadFormat has succeeded, channels is 1 or 2, bits is 8 or 16 and blockAlign (bytes per
// sample frame) is not zero, so Decode can divide by the values it takes from them.
struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The caller must already have checked that `size` bytes are present at `p`; only the chunk's own
// minimum lengths are tested here.
Result<Format> ReadFormat(const std::uint8_t* p, std::uint32_t size, const std::string& where) {
    if (size < 16)
        return Fail(where + "has a 'fmt ' chunk of " + std::to_string(size) + " bytes, needs 16");
    std::uint16_t tag = U16(p);
    if (tag == FormatExtensible) {
        // The 16-byte GUID starts at offset 24, hence 24 + 16 = 40.
        if (size < 40)
            return Fail(where + "has an extensible 'fmt ' chunk of " + std::to_string(size) +
                        " bytes, needs 40");
        if (std::memcmp(p + 26, PcmGuidTail, sizeof PcmGuidTail) != 0)
            return Fail(where + "has an extensible format without a known sub-format");
        // The GUID's tag replaces the outer one, so both forms pass through the same PCM check
        // below.
        tag = U16(p + 24);
    }
    if (tag != FormatPcm)
        return Fail(where + "is in format " + std::to_string(tag) +
                    ", not PCM (8- and 16-bit PCM is read)");
    Format f;
    f.channels = U16(p + 2);
    // The cap keeps the value positive as an int. Without it 0xFFFFFFFF would turn into -1 and be
    // reported as sample rate 0.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.channels != 1 && f.channels != 2)
        return Fail(where + "has " + std::to_string(f.channels) + " channels (1 or 2 are read)");
    if (f.bits != 8 && f.bits != 16)
        return Fail(where + "has " + std::to_string(f.bits) + "-bit samples (8 or 16 are read)");
    if (f.sampleRate <= 0) return Fail(where + "has sample rate 0");
    // For 16-bit stereo this must be 2 * 16 / 8 = 4, for 8-bit mono 1.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail(where + "has block size " + std::to_string(f.blockAlign) + " does not fit " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                    " bits");
    return f;
}
}  // namespace

Result<PcmData> WavCodec::Decode(ByteView bytes, const std::string& source) {
    const std::string where = "'" + source + "': WAV file ";
    // The length test comes first so that the comparisons stay inside the data. The RIFF size in
    // bytes 4 to 7 is not checked.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail("'" + source + "': not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::size_t at = 12;
    // After an odd-sized last chunk without its pad byte, `at` is one past the size, so the test
    // is "less than" and not "not equal". A 5-byte chunk at 12 moves it to 12 + 8 + 5 + 1 = 26.
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < 8)
            return Fail(where + "is cut short: " + std::to_string(left) +
                        " stray bytes where a chunk header should be, at byte " +
                        std::to_string(at));
        const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::uint32_t size = U32(bytes.data() + at + 4);
        const std::size_t bodyLeft = left - 8;
        // Comparing with what is left, which cannot go below zero after the check above, avoids
        // adding an untested size to an offset.
        if (size > bodyLeft)
            return Fail(where + "is cut short: chunk '" + id + "' at byte " + std::to_string(at) +
                        " declares " + std::to_string(size) + " bytes, " +
                        std::to_string(bodyLeft) + " are there");
        const std::uint8_t* body = bytes.data() + at + 8;
        if (id == "fmt ") {
            Result<Format> read = ReadFormat(body, size, where);
            if (!read) return Fail(read.Error());
            format = *read;
        } else if (id == "data") {
            if (!format) return Fail(where + "has its 'data' chunk before any 'fmt ' chunk");
            if (size % static_cast<std::uint32_t>(format->blockAlign) != 0)
                return Fail(where + "has a 'data' chunk of " + std::to_string(size) +
                            " bytes is not a whole number of sample frames");
            if (size == 0) return Fail(where + "holds no sample frames");
            PcmData pcm;
            pcm.channels = format->channels;
            pcm.sampleRate = format->sampleRate;
            // Counts samples, not frames: 8 bytes of 16-bit stereo are 4 samples in 2 frames.
            const std::size_t count = size / static_cast<std::uint32_t>(format->bits / 8);
            pcm.samples.resize(count);
            // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            if (format->bits == 8) {
                // 8-bit WAV samples are unsigned with 128 as silence.
                for (std::size_t i = 0; i < count; ++i)
                    pcm.samples[i] = static_cast<std::int16_t>((body[i] - 128) * 256);
            } else {
                // The cast reads the 16 bits as signed, so 0xFFFF becomes -1.
                for (std::size_t i = 0; i < count; ++i)
                    pcm.samples[i] = static_cast<std::int16_t>(U16(body + 2 * i));
            }
            return pcm;
        }
        // Chunks are padded to an even length; a missing pad byte at the very
        // end is common and harmless.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    return Fail(where + "has no 'data' chunk");
}

Bytes WavCodec::Encode(const PcmData& pcm) {
    const auto channels = static_cast<std::uint16_t>(pcm.channels);
    const auto dataSize = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
    // samples.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, FormatPcm);
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataSize);
    // Two bytes per sample keep the chunk even, so no pad byte is needed.
    for (std::int16_t s : pcm.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace ph
