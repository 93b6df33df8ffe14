// AudioSystem: the frame service behind AudioDevice, AudioClip and
// AudioSource. It owns the back end, uploads clips to it once per device,
// knows every living source (to cut them loose when the device closes) and
// starts delayed sources in the frame's Render step (9), where the frame's
// output leaves the game; headless frames run that step too. Internal to
// engine/audio.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/FrameSystem.h"

namespace ph {

class AudioSystem final : public FrameSystem {
public:
    // The service, installed into the frame on first use. Never destroyed:
    // clips and sources may still go while the program's statics are torn
    // down, and the engine keeps a pointer to it.
    static AudioSystem& Get();

    // --- device -------------------------------------------------------------
    void Open(const AudioSettings& settings);
    void Close();
    bool IsOpen() const { return backend_ != nullptr; }
    const AudioSettings& Settings() const { return settings_; }
    // The back end, opened with the current settings when none is.
    AudioBackend& Backend();
    // Changes each time a device opens; ids of an older one are void.
    std::uint64_t Generation() const { return generation_; }

    // --- clips --------------------------------------------------------------
    // The device's buffer of `clip`, uploaded the first time; 0 when it could
    // not be made (logged).
    AudioBufferId BufferFor(const AudioClip& clip);
    // Frees a clip's buffer if it belongs to the device still open.
    static void ReleaseBuffer(AudioBufferId buffer, std::uint64_t generation);

    // --- sources ------------------------------------------------------------
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    // Starts `source` in the first Render step at or after its start time.
    void Schedule(AudioSource& source);
    void Unschedule(AudioSource& source);

    // --- FrameSystem --------------------------------------------------------
    void Step(FramePhase phase) override;
    // Engine::Reset: the scene and its sources are gone; the device stays open.
    void Reset() override;

private:
    AudioSystem() = default;

    std::unique_ptr<AudioBackend> backend_;
    AudioSettings settings_;
    std::uint64_t generation_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> scheduled_;
    std::vector<AudioSource*> stepping_;
};

}  // namespace ph
