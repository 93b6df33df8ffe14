/*
 * Turns sound ids into playing audio sources, using the rows that Init loads into soundInfoDic, so
 * Init has to run before a clip can be found. Music replaces the clip on one fixed source, while
 * each effect borrows a source from the pool and is listed in playingAudioSources until Return
 * hands it back. A non-looping effect also has an entry in returns, whose routine makes that
 * hand-back; a looping one stays out until StopAudioSource. Both stored switches are checked when
 * a sound starts.
 */
#include "game/audio/SoundController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"

bool SoundController::IsMusicOn() const {
    // Any stored value other than 1 counts as off.
    return isMusicOn.Value() == 1;
}

void SoundController::SetIsMusicOn(bool value) {
    if (value == IsMusicOn()) return;
    // Stored before PlayMusic is called, because PlayMusic reads the switch again and would return
    // at once while it still held 0.
    isMusicOn.SetValue(value ? 1 : 0);
    if (value)
        PlayMusic();
    else
        PauseMusic();
}

bool SoundController::IsSoundOn() const {
    return isSoundOn.Value() == 1;
}

void SoundController::SetIsSoundOn(bool value) {
    if (value == IsSoundOn()) return;
    isSoundOn.SetValue(value ? 1 : 0);
}

void SoundController::Init() {
    SingletonComponent<SoundController>::Init();
    musicAudioSource = CreateAudioSource();
    // The pool gets its creator here, before PlaySound can ask it for a source.
    audioSourcePool.Init([this] { return CreateAudioSource(); });
    LoadSoundPath();
}

ph::AudioSource* SoundController::CreateAudioSource() {
    ph::Node* node = CachedNode()->GetScene().CreateNode("AudioSource", CachedNode());
    return node->AddComponent<ph::AudioSource>();
}

void SoundController::LoadSoundPath() {
    const std::vector<XlsxInfo::SoundInfo> rows =
        XlsxJsonStructureLoader::Load<XlsxInfo::SoundInfo>();
    // Maps each id to its row number, counted from 1, for the error text alone: ids 5, 7, 5 stop
    // the load at the third row with "id 5 is used by rows 1 and 3".
    std::map<std::int32_t, std::size_t> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [at, added] = rowOf.emplace(rows[i].id, i + 1);
        if (!added)
            throw ph::Error(XlsxJsonStructureLoader::ResourceName(XlsxInfo::SoundInfo::TypeName) +
                            " (table SoundInfo): id " + std::to_string(rows[i].id) +
                            " is used by rows " + std::to_string(at->second) + " and " +
                            std::to_string(i + 1));
        soundInfoDic.emplace(rows[i].id, rows[i]);
    }
}

void SoundController::PlayMusic() {
    PlayMusic(SoundType::BGMain);
}

void SoundController::PlayMusic(std::int32_t soundType) {
    if (!IsMusicOn()) return;
    musicAudioSource->SetLoop(true);
    musicAudioSource->SetMute(false);
    musicAudioSource->SetClip(GetAudioClip(soundType));
    musicAudioSource->Play();
}

void SoundController::PauseMusic() {
    musicAudioSource->Pause();
}

ph::AudioSource* SoundController::PlaySound(std::int32_t soundType, bool loop, float pitch) {
    if (!IsSoundOn()) return nullptr;
    const auto row = soundInfoDic.find(soundType);
    if (row == soundInfoDic.end()) {
        // Written whatever the log level: a released game runs at NOLOG, and
        // a sound the table lacks is a content fault worth seeing there too.
        ph::Log::Error(Dbg::GetHead() +
                       "soundInfoDic doesn't contains : " + std::to_string(soundType));
        return nullptr;
    }
    const float delayTime = row->second.delayTime;
    // A clip that cannot be loaded has no length to wait for, so its source
    // would have no moment to come back: it is never taken out.
    std::shared_ptr<ph::AudioClip> clip = GetAudioClip(soundType);
    if (!clip) return nullptr;

    ph::AudioSource* audioSource = audioSourcePool.Get();
    // Loop, clip and pitch are set on every call, since a pooled source may still carry the values
    // of its previous effect.
    audioSource->SetLoop(loop);
    audioSource->SetClip(clip);
    if (delayTime > 0)
        audioSource->PlayDelayed(delayTime);
    else
        audioSource->Play();
    if (!loop)
        returns[audioSource] =
            ph::Routines::Start(*this, ReturnWhenFinished(audioSource, clip->Length()));
    audioSource->SetPitch(pitch);
    playingAudioSources.push_back(audioSource);
    return audioSource;
}

ph::Routine SoundController::ReturnWhenFinished(ph::AudioSource* source, float seconds) {
    co_await ph::WaitSeconds(seconds);
    // The entry goes before the source does, so a later effect on the same source never finds this
    // finished routine under its key.
    returns.erase(source);
    Return(source);
}

void SoundController::Return(ph::AudioSource* source) {
    audioSourcePool.Release(source);
    playingAudioSources.remove(source);
}

std::shared_ptr<ph::AudioClip> SoundController::GetAudioClip(std::int32_t soundType) {
    const auto row = soundInfoDic.find(soundType);
    if (row == soundInfoDic.end()) {
        Dbg::LogError("audioClipPaths doesn't contains soundType :" + std::to_string(soundType));
        return nullptr;
    }
    return ResourceManager::LoadResource<ph::AudioClip>(row->second.filePath, true, false);
}

ph::AudioSource* SoundController::GetSound(std::int32_t soundType) {
    const std::shared_ptr<ph::AudioClip> clip = GetAudioClip(soundType);
    if (!clip) return nullptr;
    // Compares clip pointers, not ids, so two ids that share one cached clip match the same
    // source. Sources are appended as they start, which makes the first match the oldest.
    const auto found =
        std::find_if(playingAudioSources.begin(), playingAudioSources.end(),
                     [&](const ph::AudioSource* source) { return source->Clip() == clip; });
    return found == playingAudioSources.end() ? nullptr : *found;
}

void SoundController::StopAudioSource(ph::AudioSource* audioSource) {
    if (!audioSource || audioSource->IsDestroying()) return;
    audioSource->SetLoop(false);
    audioSource->Pause();
    // A source not in the list, such as the music source or an effect already returned, is paused
    // but not released, so stopping twice cannot put one source into the pool twice.
    if (std::find(playingAudioSources.begin(), playingAudioSources.end(), audioSource) ==
        playingAudioSources.end())
        return;
    // Its routine would otherwise give it back a second time, perhaps while
    // a later effect has it.
    if (const auto pending = returns.find(audioSource); pending != returns.end()) {
        pending->second.Stop();
        returns.erase(pending);
    }
    Return(audioSource);
}
