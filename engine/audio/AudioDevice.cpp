/*
 * Forwards each static call to the one AudioSystem. IsSilent and DeviceName go through Backend(),
 * which opens a device when none is open; IsOpen and Settings only look.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioSystem.h"

namespace ph {

void AudioDevice::Open(const AudioSettings& settings) {
    AudioSystem::Get().Open(settings);
}

void AudioDevice::Close() {
    AudioSystem::Get().Close();
}

bool AudioDevice::IsOpen() {
    return AudioSystem::Get().IsOpen();
}

bool AudioDevice::IsSilent() {
    return AudioSystem::Get().Backend().Silent();
}

std::string AudioDevice::DeviceName() {
    return AudioSystem::Get().Backend().Name();
}

AudioSettings AudioDevice::Settings() {
    return AudioSystem::Get().Settings();
}

}  // namespace ph
