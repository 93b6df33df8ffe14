// WavCodec: the RIFF/WAVE container with PCM samples, both ways. Reading
// takes 8-bit (unsigned) and 16-bit (signed) PCM, mono or stereo, in the
// plain form (format 1) or the extensible form (0xFFFE) with the PCM
// sub-format, and turns every sample into 16 bits. Writing makes the plain
// 16-bit form. Chunks other than "fmt " and "data" are skipped.
#pragma once

#include <string>

#include "engine/audio/PcmData.h"
#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class WavCodec {
public:
    // The samples of a WAV file. A file that is cut short (a chunk reaching
    // past the end), not PCM, or not 8/16-bit mono/stereo is a failure that
    // names `source` and the fault.
    static Result<PcmData> Decode(ByteView bytes, const std::string& source);

    // A 16-bit PCM WAV file holding `pcm`.
    static Bytes Encode(const PcmData& pcm);
};

}  // namespace ph
