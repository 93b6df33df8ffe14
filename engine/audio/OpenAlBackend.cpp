/*
 * Carries out the engine's playback calls on OpenAL, handing AL's own source and buffer names out
 * as voice and buffer ids, so no lookup table is needed. Open makes a context current before it
 * builds the object, and the al calls in the other methods depend on that context. The two id sets
 * hold what was created and not yet deleted: the create methods add to them, the delete methods
 * remove, and the destructor frees whatever remains.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <limits>

namespace ph {

namespace {
ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
    return static_cast<ALCcontext*>(p);
}

std::string AlErrorText(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "error " + std::to_string(error);
    }
}
}  // namespace

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::Open(const std::string& deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device)
        return Fail(deviceName.empty()
                        ? std::string("no default sound device could be opened")
                        : "the sound device '" + deviceName + "' could not be opened");
    // From here a failure has to undo the earlier steps: a context that was made but could not
    // become current is destroyed first, then the device it belongs to is closed.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Fail("the sound device opened but gave no playback context");
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenAlBackend>(
        new OpenAlBackend(device, context, name ? name : "OpenAL device"));
}

OpenAlBackend::OpenAlBackend(void* device, void* context, std::string name)
    : device_(device), context_(context), name_(std::move(name)) {}

OpenAlBackend::~OpenAlBackend() {
    // Voices go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released as current before it is destroyed, and the device is
    // closed last.
    for (AudioVoiceId voice : voices_) {
        alSourceStop(voice);
        alDeleteSources(1, &voice);
    }
    for (AudioBufferId buffer : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

Result<AudioBufferId> OpenAlBackend::CreateBuffer(const PcmData& pcm) {
    const std::size_t bytes = pcm.samples.size() * sizeof(std::int16_t);
    // alBufferData takes its size as a signed ALsizei. With 32 bits that is 2147483647 bytes,
    // about 3 hours 22 minutes of 16-bit stereo at 44100 Hz.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max()))
        return Fail("the clip is too long for one sound buffer");
    // Reading the error also clears it, so one left by an earlier call is not blamed on
    // alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (ALenum error = alGetError(); error != AL_NO_ERROR)
        return Fail("no sound buffer could be made (" + AlErrorText(error) + ")");
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.samples.data(), static_cast<ALsizei>(bytes), pcm.sampleRate);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        // The buffer is not in buffers_ yet, so neither DeleteBuffer nor the destructor would free
        // it.
        alDeleteBuffers(1, &buffer);
        return Fail("the clip could not be copied to the sound device (" + AlErrorText(error) +
                    ")");
    }
    buffers_.insert(buffer);
    return AudioBufferId{buffer};
}

void OpenAlBackend::DeleteBuffer(AudioBufferId buffer) {
    // An id that is unknown or already deleted is ignored, so a second delete never reaches
    // OpenAL.
    if (buffers_.erase(buffer) == 0) return;
    alDeleteBuffers(1, &buffer);
}

Result<AudioVoiceId> OpenAlBackend::CreateVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR)
        return Fail("no more voices on the sound device (" + AlErrorText(error) + ")");
    // Game sounds are not placed in space: every voice plays as is, centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Being relative, position zero is the listener's own place; rolloff 0 also turns off distance
    // attenuation.
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    voices_.insert(source);
    return AudioVoiceId{source};
}

void OpenAlBackend::DeleteVoice(AudioVoiceId voice) {
    if (voices_.erase(voice) == 0) return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
}

void OpenAlBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    // OpenAL rejects a buffer change on a playing or paused source, so the voice is stopped first
    // and stays silent until Play.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlBackend::SetGain(AudioVoiceId voice, float gain) {
    alSourcef(voice, AL_GAIN, gain);
}

void OpenAlBackend::SetPitch(AudioVoiceId voice, float pitch) {
    alSourcef(voice, AL_PITCH, pitch);
}

void OpenAlBackend::SetLooping(AudioVoiceId voice, bool looping) {
    alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Play(AudioVoiceId voice) {
    // A paused voice resumes where it was; one already playing starts again from the beginning.
    alSourcePlay(voice);
}

void OpenAlBackend::Pause(AudioVoiceId voice) {
    alSourcePause(voice);
}

void OpenAlBackend::Stop(AudioVoiceId voice) {
    alSourceStop(voice);
}

VoiceState OpenAlBackend::State(AudioVoiceId voice) {
    // The starting value stands if the query fails. A voice never played is in AL_INITIAL, which
    // also ends up as Stopped below.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
}

double OpenAlBackend::Offset(AudioVoiceId voice) {
    ALfloat seconds = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetOffset(AudioVoiceId voice, double seconds) {
    alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

}  // namespace ph
