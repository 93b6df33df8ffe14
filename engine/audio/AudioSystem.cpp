#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ph {

namespace {
// Sources may start a little early rather than a frame late when the frame
// clock's float sum lands just short of the due time.
constexpr double StartTolerance = 1e-4;

void CloseAtExit() {
    AudioSystem::Get().Close();
}
}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem& instance = []() -> AudioSystem& {
        auto* system = new AudioSystem;
        Engine::Install(*system);
        AudioClip::RegisterLoader();
        // Before the statics go: a file-writing device finishes its file and
        // the device is handed back to the system properly.
        std::atexit(CloseAtExit);
        return *system;
    }();
    return instance;
}

void AudioSystem::Open(const AudioSettings& settings) {
    Close();
    settings_ = settings;
    ++generation_;
    if (!settings_.silent) {
        Result<std::unique_ptr<OpenAlBackend>> device = OpenAlBackend::Open(settings_.deviceName);
        if (device) {
            backend_ = std::move(device).Value();
            return;
        }
        Log::Info("audio: " + device.Error() + "; the game runs without sound");
    }
    backend_ = std::make_unique<NullAudioBackend>(
        [] { return static_cast<double>(Time::UnscaledTimeSinceStart()); });
}

void AudioSystem::Close() {
    if (!backend_) return;
    for (AudioSource* source : sources_) source->ForgetVoice();
    scheduled_.clear();
    backend_.reset();
}

AudioBackend& AudioSystem::Backend() {
    if (!backend_) Open(settings_);
    return *backend_;
}

AudioBufferId AudioSystem::BufferFor(const AudioClip& clip) {
    AudioBackend& backend = Backend();
    if (clip.buffer_ != 0 && clip.bufferGeneration_ == generation_) return clip.buffer_;
    Result<AudioBufferId> made = backend.CreateBuffer(clip.pcm_);
    if (!made) {
        Log::Error("audio: clip '" + clip.Name() + "' cannot be played: " + made.Error());
        return 0;
    }
    clip.buffer_ = *made;
    clip.bufferGeneration_ = generation_;
    return clip.buffer_;
}

void AudioSystem::ReleaseBuffer(AudioBufferId buffer, std::uint64_t generation) {
    if (buffer == 0) return;
    AudioSystem& system = Get();
    if (system.backend_ && generation == system.generation_) system.backend_->DeleteBuffer(buffer);
}

void AudioSystem::AddSource(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::Schedule(AudioSource& source) {
    if (std::find(scheduled_.begin(), scheduled_.end(), &source) == scheduled_.end())
        scheduled_.push_back(&source);
}

void AudioSystem::Unschedule(AudioSource& source) {
    std::erase(scheduled_, &source);
    std::erase(stepping_, &source);
}

void AudioSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Render || scheduled_.empty()) return;
    const double now = Time::UnscaledTimeSinceStart() + StartTolerance;
    // A source started here may schedule or unschedule others (or itself).
    stepping_ = scheduled_;
    while (!stepping_.empty()) {
        AudioSource* source = stepping_.front();
        stepping_.erase(stepping_.begin());
        if (source->scheduled_ && source->startAt_ <= now) {
            std::erase(scheduled_, source);
            source->StartScheduled();
        }
    }
}

void AudioSystem::Reset() {
    // The scene is gone and with it every source; the device stays open,
    // since opening one is slow and a file-writing device would start anew.
    scheduled_.clear();
    stepping_.clear();
}

}  // namespace ph
