// SoundController: the one owner of everything the game lets you hear: the
// music on its own source and any number of short effects at once, each on a
// source of its own from a pool that takes it back when the effect is over.
// Sounds are named by SoundType and found through the sound table
// (XlsxInfo::SoundInfo: clip path and start delay per id). Two persisted
// switches, "IsMusicOn" and "IsSoundOn" (1 = on, the default), turn music and
// effects on and off.
//
// Timing: an effect keeps its source for the clip's length in scaled game
// time, counted from PlaySound, so while the game is paused (time scale 0)
// the source stays taken even though the sound itself plays on in real time.
// A row's delay holds the start back by real seconds (AudioSource timing).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/audio/SoundType.h"
#include "game/core/SoundInfo.h"
#include "game/data/IntData.h"
#include "game/util/ComponentPool.h"
#include "game/util/SingletonComponent.h"

class SoundController : public SingletonComponent<SoundController> {
public:
    static constexpr const char* ClassName = "SoundController";

    // --- switches -----------------------------------------------------------
    // True when the stored "IsMusicOn" is 1.
    bool IsMusicOn() const;
    // Stores the switch (1 or 0) when it changes: on plays the music from its
    // beginning, off pauses it. Setting the value it has does nothing.
    void SetIsMusicOn(bool value);
    // True when the stored "IsSoundOn" is 1.
    bool IsSoundOn() const;
    // Stores the switch when it changes; effects already playing go on.
    void SetIsSoundOn(bool value);

    // --- set-up -------------------------------------------------------------
    // The single-instance registration, then the music source, the pool's
    // creator and the table (LoadSoundPath). Runs as the component wakes. A
    // missing or damaged sound table raises ph::Error naming the resource.
    void Init() override;
    // A new child node of the controller's own node with an audio source on
    // it; the node owns it.
    ph::AudioSource* CreateAudioSource();
    // Puts every row of the sound table, in table order, into soundInfoDic
    // under its id. An id used twice raises ph::Error naming both rows.
    void LoadSoundPath();

    // --- music --------------------------------------------------------------
    // PlayMusic(BGMain).
    void PlayMusic();
    // With music on: the music source loops, unmuted, the clip of `soundType`
    // from its beginning. With music off nothing happens.
    void PlayMusic(std::int32_t soundType);
    void PlayMusic(SoundType soundType) { PlayMusic(static_cast<std::int32_t>(soundType)); }
    // Pauses the music source.
    void PauseMusic();

    // --- effects ------------------------------------------------------------
    // Plays one effect on a pooled source and returns that source, which is
    // the controller's and goes back to the pool once the clip's length has
    // passed (unless `loop`). None (null) when sound is off (no source taken,
    // nothing logged), when the table has no row for the id (logged always,
    // whatever the log level), or when the clip cannot be loaded (logged by
    // the resource manager; no source taken).
    ph::AudioSource* PlaySound(std::int32_t soundType, bool loop = false, float pitch = 1);
    ph::AudioSource* PlaySound(SoundType soundType, bool loop = false, float pitch = 1) {
        return PlaySound(static_cast<std::int32_t>(soundType), loop, pitch);
    }
    // The clip of `soundType`, loaded once and cached by the resource manager;
    // null (logged) when the table has no row for the id or the resources no
    // clip at its path.
    std::shared_ptr<ph::AudioClip> GetAudioClip(std::int32_t soundType);
    std::shared_ptr<ph::AudioClip> GetAudioClip(SoundType soundType) {
        return GetAudioClip(static_cast<std::int32_t>(soundType));
    }
    // The oldest effect source still out that plays the clip of `soundType`,
    // or null.
    ph::AudioSource* GetSound(std::int32_t soundType);
    ph::AudioSource* GetSound(SoundType soundType) {
        return GetSound(static_cast<std::int32_t>(soundType));
    }
    // Ends an effect early: looping off, paused, and, if it is one of the
    // effect sources out, back to the pool and off playingAudioSources. Null
    // does nothing.
    void StopAudioSource(ph::AudioSource* audioSource);

    // --- state --------------------------------------------------------------
    // The one source of the music; made by Init.
    ph::AudioSource* musicAudioSource = nullptr;
    // The effect sources, made by CreateAudioSource and never destroyed.
    ComponentPool<ph::AudioSource> audioSourcePool;
    // The sound table's rows by id.
    std::map<std::int32_t, XlsxInfo::SoundInfo> soundInfoDic;
    // The effect sources out of the pool, oldest first.
    std::list<ph::AudioSource*> playingAudioSources;

private:
    // Waits `seconds` of scaled time, then gives `source` back.
    ph::Routine ReturnWhenFinished(ph::AudioSource* source, float seconds);
    void Return(ph::AudioSource* source);

    IntData isMusicOn{"IsMusicOn", 1};
    IntData isSoundOn{"IsSoundOn", 1};
    // The routine that will give each effect source back.
    std::unordered_map<ph::AudioSource*, ph::RoutineHandle> returns;
};
