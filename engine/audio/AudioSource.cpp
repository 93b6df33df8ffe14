/*
 * Drives one back-end voice per source and keeps the source's settings apart from it, so they
 * outlast a closed device. The voice is made late: Play, a due delay and SetTime go through
 * PrepareVoice, which creates it, pushes the stored settings and attaches the clip's buffer. A
 * delayed start lives in AudioSystem's list, mirrored by scheduled_, until AudioSystem::Step calls
 * StartScheduled; pausing it takes it off the list and keeps the remaining wait. Calls that
 * replace or end playback run DropSchedule first, so no old delay fires later.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/resources/LoadedBundles.h"
#include "engine/resources/Resources.h"

namespace ph {

namespace {
// The same clock that AudioSystem::Step compares with startAt_; the two must stay on one clock.
double Now() {
    return ph::Time::UnscaledTimeSinceStart();
}

// An authored clip: from a loaded bundle that has the entry, else from the
// built-in resources.
Result<std::shared_ptr<AudioClip>> FindClip(const std::string& path) {
    // The first bundle that contains the path decides: if its load fails, that failure is returned
    // and no later bundle or built-in resource is tried.
    for (const std::shared_ptr<AssetBundle>& bundle : LoadedBundles::All())
        if (bundle->Contains(path)) return bundle->Load<AudioClip>(path);
    std::string dataDir;
    // The exception becomes a failed Result, which ReadFields logs, so the prefab still builds.
    try {
        dataDir = Settings::Current().dataDir;
    } catch (const Error& e) {
        return Fail(std::string("no data folder: ") + e.what());
    }
    return Resources(std::filesystem::path(dataDir) / "resources").Load<AudioClip>(path);
}
}  // namespace

AudioSource::AudioSource() {
    // Registered for its whole life, so AudioSystem::Close can void its voice through ForgetVoice.
    AudioSystem::Get().AddSource(*this);
}

AudioSource::~AudioSource() {
    // AudioSystem holds raw pointers to this source, so it must leave both the schedule and the
    // source list here. The voice goes before clip_ is released, since a buffer cannot be freed
    // while a voice holds it. IsOpen is asked first because Backend() would open a device.
    AudioSystem& system = AudioSystem::Get();
    DropSchedule();
    if (voice_ && system.IsOpen()) system.Backend().DeleteVoice(voice_);
    system.RemoveSource(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    DropSchedule();
    if (voice_) {
        // Detached at once: a buffer that a voice holds cannot be freed, and
        // the old clip may go as soon as nobody shares it.
        AudioSystem::Get().Backend().SetBuffer(voice_, 0);
        attached_ = 0;
    }
    // With attached_ at 0, the next PrepareVoice fetches and attaches the new clip's buffer.
    clip_ = std::move(clip);
}

Result<void> AudioSource::ReadFields(const PrefabFields& fields) {
    std::string clip;
    if (auto r = fields.Read("clip", clip); !r) return r;
    // Everything is read into locals first and applied only once all reads have succeeded, so a
    // bad field leaves the source as it was.
    float volume = volume_, pitch = pitch_;
    bool loop = loop_, mute = mute_;
    if (auto r = fields.Read("volume", volume); !r) return r;
    if (auto r = fields.Read("pitch", pitch); !r) return r;
    if (auto r = fields.Read("loop", loop); !r) return r;
    if (auto r = fields.Read("mute", mute); !r) return r;
    SetVolume(volume);
    SetPitch(pitch);
    SetLoop(loop);
    SetMute(mute);
    if (!clip.empty()) {
        // Content that names a missing sound still builds; the source is
        // silent, as a missing sound is everywhere in the game.
        if (Result<std::shared_ptr<AudioClip>> found = FindClip(clip); found)
            SetClip(std::move(found).Value());
        else
            Log::Error("audio: the source on '" + GetNode()->Name() + "' has no clip '" + clip +
                       "': " + found.Error());
    }
    return {};
}

AudioVoiceId AudioSource::PrepareVoice() {
    if (!clip_) return 0;
    AudioSystem& system = AudioSystem::Get();
    AudioBackend& backend = system.Backend();
    if (!voice_) {
        Result<AudioVoiceId> made = backend.CreateVoice();
        if (!made) {
            Log::Error("audio: the source on '" + GetNode()->Name() +
                       "' plays nothing: " + made.Error());
            return 0;
        }
        voice_ = *made;
        attached_ = 0;
        // The setters only store their values while there is no voice, so a new voice has to be
        // given them here.
        backend.SetPitch(voice_, pitch_);
        backend.SetLooping(voice_, loop_);
        ApplyGain();
    }
    if (attached_ == 0) {
        const AudioBufferId buffer = system.BufferFor(*clip_);
        // The voice is kept even though the upload failed; a later call retries only the buffer.
        if (buffer == 0) return 0;
        backend.SetBuffer(voice_, buffer);
        attached_ = buffer;
    }
    return voice_;
}

void AudioSource::ApplyGain() {
    // Mute leaves volume_ alone, so unmuting brings back the last volume set, even one set while
    // muted.
    if (voice_) AudioSystem::Get().Backend().SetGain(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::Play() {
    DropSchedule();
    if (!IsActiveAndEnabled()) {
        Log::Info("audio: the source on '" + GetNode()->Name() +
                  "' is not active and enabled, so it cannot play");
        return;
    }
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    DropSchedule();
    if (!IsActiveAndEnabled()) {
        Log::Info("audio: the source on '" + GetNode()->Name() +
                  "' is not active and enabled, so it cannot play");
        return;
    }
    if (!clip_) return;
    // A voice already stopped is left alone, so a position given by SetTime survives until the
    // delayed start.
    if (voice_ && AudioSystem::Get().Backend().State(voice_) != VoiceState::Stopped)
        AudioSystem::Get().Backend().Stop(voice_);
    // PlayDelayed(2) at clock 10 is due at 12.
    startAt_ = Now() + seconds;
    scheduled_ = true;
    AudioSystem::Get().Schedule(*this);
}

void AudioSource::StartScheduled() {
    // Step has already taken the source off its list, so clearing the flag is enough, and
    // IsPlaying then asks the voice.
    scheduled_ = false;
    StartVoice();
}

void AudioSource::StartVoice() {
    const AudioVoiceId voice = PrepareVoice();
    if (!voice) return;
    AudioBackend& backend = AudioSystem::Get().Backend();
    // A stopped voice keeps a position that SetTime gave it; stopping it
    // again would throw that away.
    if (backend.State(voice) != VoiceState::Stopped) backend.Stop(voice);
    backend.Play(voice);
}

void AudioSource::Pause() {
    if (scheduled_) {
        // Due at 12 and paused at 10.5 holds 1.5 seconds; UnPause at 20 then makes it due at 21.5.
        // A start already overdue holds 0.
        heldDelay_ = std::max(0.0, startAt_ - Now());
        holdingDelay_ = true;
        scheduled_ = false;
        AudioSystem::Get().Unschedule(*this);
        return;
    }
    if (voice_ && AudioSystem::Get().Backend().State(voice_) == VoiceState::Playing)
        AudioSystem::Get().Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (holdingDelay_) {
        holdingDelay_ = false;
        startAt_ = Now() + heldDelay_;
        scheduled_ = true;
        AudioSystem::Get().Schedule(*this);
        return;
    }
    // Resumes the voice directly, because StartVoice would stop it first and lose the position. A
    // disabled source has nothing to resume here: OnDisable stops the voice and drops a held
    // delay.
    if (voice_ && AudioSystem::Get().Backend().State(voice_) == VoiceState::Paused)
        AudioSystem::Get().Backend().Play(voice_);
}

void AudioSource::Stop() {
    DropSchedule();
    if (voice_) AudioSystem::Get().Backend().Stop(voice_);
}

bool AudioSource::IsPlaying() const {
    if (scheduled_) return true;
    return voice_ && AudioSystem::Get().Backend().State(voice_) == VoiceState::Playing;
}

float AudioSource::Time() const {
    if (scheduled_ || !voice_) return 0;
    return static_cast<float>(AudioSystem::Get().Backend().Offset(voice_));
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    // Makes the voice even if the source has never played, since the position is stored only
    // there. A waiting delay is not dropped.
    const AudioVoiceId voice = PrepareVoice();
    if (!voice) return;
    // The device takes positions inside the clip only; the last frame is as
    // far as it goes.
    const double last = static_cast<double>(clip_->Samples() - 1) / clip_->Frequency();
    AudioSystem::Get().Backend().SetOffset(voice,
                                           std::clamp(static_cast<double>(seconds), 0.0, last));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) AudioSystem::Get().Backend().SetLooping(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    // Also catches NaN, which the device would refuse.
    pitch_ = pitch >= 0.01f ? pitch : 0.01f;
    if (voice_) AudioSystem::Get().Backend().SetPitch(voice_, pitch_);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and becomes 0; 1.5 becomes 1.
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    ApplyGain();
}

void AudioSource::OnDisable() {
    Stop();
}

// Called by AudioSystem::Close while it walks its source list, just before the back end is
// destroyed, so it must not change that list. The clip and settings stay, and the next
// PrepareVoice builds a new voice from them.
void AudioSource::ForgetVoice() {
    DropSchedule();
    voice_ = 0;
    attached_ = 0;
}

void AudioSource::DropSchedule() {
    // Cleared before the early return because a held delay is not in AudioSystem's list and has
    // scheduled_ false.
    holdingDelay_ = false;
    if (!scheduled_) return;
    scheduled_ = false;
    AudioSystem::Get().Unschedule(*this);
}

}  // namespace ph
