// AudioBackend: the seam between the audio service and what makes sound.
// OpenAlBackend plays through OpenAL Soft; NullAudioBackend plays nothing but
// keeps every voice's state and position on the frame clock, so a game
// without a sound device (a server, a test, a machine without speakers)
// behaves the same, only silently. Internal to engine/audio.
#pragma once

#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/PcmData.h"
#include "engine/core/Result.h"

namespace ph {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The device's own name, for logs and tools.
    virtual const std::string& Name() const = 0;
    // True when nothing is heard from this back end.
    virtual bool Silent() const = 0;

    // Copies `pcm` to the device; a failure says why. The back end frees
    // every buffer still there when it is destroyed.
    virtual Result<AudioBufferId> CreateBuffer(const PcmData& pcm) = 0;
    // Frees a buffer no voice uses any more.
    virtual void DeleteBuffer(AudioBufferId buffer) = 0;

    // A new stopped voice without a buffer, gain 1, pitch 1, not looping.
    virtual Result<AudioVoiceId> CreateVoice() = 0;
    virtual void DeleteVoice(AudioVoiceId voice) = 0;

    // Stops the voice and gives it `buffer` (0: none).
    virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    // Playback speed; above 0.
    virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
    virtual void SetLooping(AudioVoiceId voice, bool looping) = 0;

    // Starts a stopped voice from its offset (0 after a stop) or goes on with
    // a paused one; a playing voice starts over.
    virtual void Play(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    // Stops and rewinds.
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual VoiceState State(AudioVoiceId voice) = 0;
    // Position in the buffer in seconds of the clip (not of pitched time);
    // 0 while stopped.
    virtual double Offset(AudioVoiceId voice) = 0;
    virtual void SetOffset(AudioVoiceId voice, double seconds) = 0;
};

}  // namespace ph
