// OpenAlBackend: voices and buffers on an OpenAL Soft device. The only file
// of the engine that sees OpenAL; one device with one current context.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace ph {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the device called `deviceName` (empty: the system's default) and
    // makes a context current on it; a failure says what could not be opened.
    static Result<std::unique_ptr<OpenAlBackend>> Open(const std::string& deviceName);
    // Frees every voice and buffer left, then closes the context and device.
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const std::string& Name() const override { return name_; }
    bool Silent() const override { return false; }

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
    OpenAlBackend(void* device, void* context, std::string name);

    // ALCdevice and ALCcontext, kept untyped so this header needs no AL header.
    void* device_;
    void* context_;
    std::string name_;
    std::unordered_set<AudioBufferId> buffers_;
    std::unordered_set<AudioVoiceId> voices_;
};

}  // namespace ph
