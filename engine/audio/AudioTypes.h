// Small types shared by the audio service: the handles the back ends hand
// out and forward declarations, so most files include little.
#pragma once

#include <cstdint>

namespace ph {

// A back end's name for one uploaded clip; 0 names nothing.
using AudioBufferId = std::uint32_t;
// A back end's name for one playing voice (an audio source's output); 0 names nothing.
using AudioVoiceId = std::uint32_t;

// What a voice is doing as the back end sees it.
enum class VoiceState : std::uint8_t {
    Stopped,  // never started, stopped, or ran to the end of its clip
    Playing,
    Paused,
};

class AudioBackend;
class AudioClip;
class AudioDevice;
class AudioSource;
class AudioSystem;
struct AudioSettings;
struct PcmData;

}  // namespace ph
