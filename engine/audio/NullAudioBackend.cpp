/*
 * Simulates voices by arithmetic on a clock instead of playing samples. No timer runs: each call
 * that reads or changes a voice first goes through Advance, which turns the time since the last
 * call into a position, and then acts on that. Buffers are kept only as lengths in seconds.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace ph {

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

Result<AudioBufferId> NullAudioBackend::CreateBuffer(const PcmData& pcm) {
    // Buffers and voices share one counter that starts at 1, so 0 stays free to mean none.
    const AudioBufferId id = nextId_++;
    buffers_[id] = pcm.Seconds();
    return id;
}

void NullAudioBackend::DeleteBuffer(AudioBufferId buffer) {
    buffers_.erase(buffer);
}

Result<AudioVoiceId> NullAudioBackend::CreateVoice() {
    const AudioVoiceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DeleteVoice(AudioVoiceId voice) {
    voices_.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::Advance(AudioVoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    Voice& v = it->second;
    const double now = clock_();
    if (v.state == VoiceState::Playing) {
        // From offset 1 at pitch 2, 1.5 seconds later the position is 4.
        double position = v.offset + (now - v.since) * v.pitch;
        if (position >= v.length) {
            if (v.looping && v.length > 0) {
                // Several loops may have passed since the last call: position 7.5 in a 3 second
                // clip becomes 1.5.
                position = std::fmod(position, v.length);
            } else {
                v.state = VoiceState::Stopped;
                position = 0;
            }
        }
        v.offset = position;
    }
    // Set for paused and stopped voices too, so that idle time is not counted once they play.
    v.since = now;
    return &v;
}

void NullAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    if (Voice* v = Advance(voice)) {
        auto found = buffers_.find(buffer);
        // An unknown id, 0 included, gives length 0, which Play refuses to start.
        v->length = found == buffers_.end() ? 0 : found->second;
        v->state = VoiceState::Stopped;
        v->offset = 0;
    }
}

void NullAudioBackend::SetGain(AudioVoiceId, float) {}

void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
    // Advance has already counted the elapsed time at the old pitch, so the change affects only
    // what follows.
    if (Voice* v = Advance(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLooping(AudioVoiceId voice, bool looping) {
    if (Voice* v = Advance(voice)) v->looping = looping;
}

void NullAudioBackend::Play(AudioVoiceId voice) {
    Voice* v = Advance(voice);
    if (!v) return;
    // Only a playing voice rewinds; a paused or stopped one starts from its stored offset.
    if (v->state == VoiceState::Playing) v->offset = 0;
    // Like a device, a voice without samples has nothing to play.
    v->state = v->length > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::Pause(AudioVoiceId voice) {
    if (Voice* v = Advance(voice); v && v->state == VoiceState::Playing)
        v->state = VoiceState::Paused;
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    if (Voice* v = Advance(voice)) {
        v->state = VoiceState::Stopped;
        v->offset = 0;
    }
}

VoiceState NullAudioBackend::State(AudioVoiceId voice) {
    Voice* v = Advance(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::Offset(AudioVoiceId voice) {
    Voice* v = Advance(voice);
    // As OpenAL does: a stopped voice reports 0 even when it will start further on.
    return v && v->state != VoiceState::Stopped ? v->offset : 0.0;
}

void NullAudioBackend::SetOffset(AudioVoiceId voice, double seconds) {
    if (Voice* v = Advance(voice)) v->offset = seconds;
}

}  // namespace ph
