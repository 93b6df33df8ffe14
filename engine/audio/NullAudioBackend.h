// NullAudioBackend: a device that plays nothing. Voices still start, pause,
// loop and run to their end, timed by the clock it is given (the frame's
// real time), so game code cannot tell it from a device except by ear.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace ph {

class NullAudioBackend final : public AudioBackend {
public:
    // `clock` gives real seconds; voices advance by it times their pitch.
    explicit NullAudioBackend(std::function<double()> clock);

    const std::string& Name() const override { return name_; }
    bool Silent() const override { return true; }

    Result<AudioBufferId> CreateBuffer(const PcmData& pcm) override;
    void DeleteBuffer(AudioBufferId buffer) override;
    Result<AudioVoiceId> CreateVoice() override;
    void DeleteVoice(AudioVoiceId voice) override;

    void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    void SetPitch(AudioVoiceId voice, float pitch) override;
    void SetLooping(AudioVoiceId voice, bool looping) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    VoiceState State(AudioVoiceId voice) override;
    double Offset(AudioVoiceId voice) override;
    void SetOffset(AudioVoiceId voice, double seconds) override;

private:
    struct Voice {
        double length = 0;  // seconds of the buffer, 0 without one
        VoiceState state = VoiceState::Stopped;
        double offset = 0;  // position at `since`
        double since = 0;   // clock reading when `offset` was taken
        float pitch = 1;
        bool looping = false;
    };
    // Brings a playing voice's position up to now (ending or wrapping it).
    Voice* Advance(AudioVoiceId id);

    std::string name_ = "null";
    std::function<double()> clock_;
    std::unordered_map<AudioBufferId, double> buffers_;  // id -> length in seconds
    std::unordered_map<AudioVoiceId, Voice> voices_;
    std::uint32_t nextId_ = 1;
};

}  // namespace ph
