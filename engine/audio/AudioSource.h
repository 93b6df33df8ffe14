// AudioSource: the component that plays a clip. A source plays one clip at a
// time on its own voice of the audio device; many sources play at once.
//
// Timing: a source plays on the audio clock, in real time. The game's time
// scale does not touch it: pausing the game (time scale 0) leaves playing
// sources playing, and a game that wants its sounds to stand still pauses
// them itself. PlayDelayed counts its delay in real seconds of the frame clock
// (Time::UnscaledTimeSinceStart), so the start lands on the first frame at or
// after the delay has passed.
//
// Life: a source stops when it stops being active and enabled (its node is
// switched off, it is disabled or destroyed); switching it on again does not
// resume it. Pools of sources rely on that: putting a source away silences it.
//
// In prefabs ("AudioSource", see RegisterAudioComponents) its authored fields
// are "clip" (a resource path such as "Sounds/Click", looked up in the loaded
// asset bundles first, then among the built-in resources below
// "<dataDir>/resources"), "volume", "pitch", "loop" and "mute". A clip that
// is not found is logged and the source stays without one.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

namespace ph {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // --- clip ---------------------------------------------------------------
    // The clip it plays, or null. The source shares ownership.
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Sets the clip; a source that was playing or waiting to start stops.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // --- playing ------------------------------------------------------------
    // Plays the clip from its beginning (a stopped source: from where
    // SetTime put it), now; a playing, paused or delayed source starts over.
    // Without a clip nothing plays. A source that is not active and enabled
    // cannot play: the call is logged and ignored.
    void Play();
    // Play, once `seconds` of real time have passed (see the timing note
    // above); 0 or less plays now. Meanwhile IsPlaying is true and Time is 0.
    void PlayDelayed(float seconds);
    // Holds a playing source where it is (or a delayed start's remaining
    // wait); anything else is left as it is.
    void Pause();
    // Goes on with a paused source (or its delayed start); anything else is
    // left as it is.
    void UnPause();
    // Stops and rewinds; a delayed start is dropped.
    void Stop();
    // True while the clip sounds or a delayed start is waiting; false when
    // stopped, paused, or a clip that does not loop has reached its end.
    bool IsPlaying() const;
    // Position in the clip in seconds (of the clip, not of pitched time); 0
    // when stopped or waiting for a delayed start.
    float Time() const;
    // Moves the position, clamped to the clip's length; a stopped source
    // starts there the next time it plays (and reports 0 until then). No
    // effect without a clip.
    void SetTime(float seconds);

    // --- settings (take effect at once, also while playing) ------------------
    // Starts over at the end instead of stopping; default false.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Silences the source without stopping it; default false.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    // Playback speed, and so pitch: 2 is an octave up, twice as fast. Default
    // 1; values below 0.01 are taken as 0.01.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Loudness from 0 to 1 (clamped); default 1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

protected:
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class AudioSystem;

    // The voice, made and given the clip's buffer and the settings when
    // needed; 0 when there is no clip or the device has no voice left.
    AudioVoiceId PrepareVoice();
    void ApplyGain();
    // Starts the voice from its position, restarting one that plays.
    void StartVoice();
    // A delayed start became due (AudioSystem's Render step).
    void StartScheduled();
    // The device closed: voice and buffer ids are void.
    void ForgetVoice();
    void DropSchedule();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float pitch_ = 1;
    float volume_ = 1;

    AudioVoiceId voice_ = 0;
    AudioBufferId attached_ = 0;  // the buffer on the voice now
    bool scheduled_ = false;      // a delayed start waits in AudioSystem
    double startAt_ = 0;          // when it is due, on the frame's real clock
    bool holdingDelay_ = false;   // a delayed start paused with time left
    double heldDelay_ = 0;
};

}  // namespace ph
