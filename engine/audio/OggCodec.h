// OggCodec: Ogg Vorbis files decoded whole to 16-bit PCM. The page structure
// is checked first (every page complete and its checksum right, the stream
// closed by its end-of-stream page), so a file cut short or damaged in
// transit is refused with a clear message instead of playing a fragment.
#pragma once

#include <string>

#include "engine/audio/PcmData.h"
#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class OggCodec {
public:
    // The samples of an Ogg Vorbis file, mono or stereo. Failures name
    // `source` and say what is wrong (cut short, checksum, not Vorbis).
    static Result<PcmData> Decode(ByteView bytes, const std::string& source);
};

}  // namespace ph
