// AudioClip: one decoded sound, the asset behind every AudioSource. Clips
// are loaded like any other asset (the resource service makes them from
// ".wav" and ".ogg" files) and keep their samples in memory as 16-bit PCM;
// the audio device gets its own copy the first time a clip is played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/PcmData.h"
#include "engine/core/Result.h"
#include "engine/resources/Asset.h"

namespace ph {

// A sound held whole in memory: mono or stereo, any sample rate. Shared by
// whoever plays it; a clip is never changed after it is made.
class AudioClip final : public Asset {
public:
    static constexpr AssetKind StaticKind = AssetKind::AudioClip;

    // A clip named `name` holding `pcm` (1 or 2 channels, a rate above 0).
    AudioClip(std::string name, PcmData pcm);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip() override;

    // A clip from the bytes of a WAV or Ogg Vorbis file, told apart by their
    // first bytes. Failures name `source` and the fault (see WavCodec,
    // OggCodec); the caller owns the clip.
    static Result<std::shared_ptr<AudioClip>> Decode(ByteView bytes, std::string name,
                                                     const std::string& source);

    // Makes AssetLoaders read ".wav" and ".ogg" files as clips. Done once on
    // its own when the audio library is linked in; calling it again is harmless.
    static void RegisterLoader();

    // Length in seconds at the clip's own rate (pitch 1).
    float Length() const { return static_cast<float>(pcm_.Seconds()); }
    // 1 (mono) or 2 (stereo).
    int Channels() const { return pcm_.channels; }
    // Sample frames per second.
    int Frequency() const { return pcm_.sampleRate; }
    // Sample frames (one sample per channel each).
    std::size_t Samples() const { return pcm_.Frames(); }
    // The samples, channels interleaved. Valid while the clip lives.
    const PcmData& Pcm() const { return pcm_; }

    std::shared_ptr<Asset> Clone() const override;

private:
    friend class AudioSystem;

    PcmData pcm_;
    // The device's copy: its id and the device generation it belongs to, so
    // a closed and reopened device uploads again (kept by AudioSystem).
    mutable AudioBufferId buffer_ = 0;
    mutable std::uint64_t bufferGeneration_ = 0;
};

}  // namespace ph
