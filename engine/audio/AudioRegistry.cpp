/*
 * Binds the prefab name "AudioSource" to its component type in the registry.
 */
#include "engine/audio/AudioRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace ph {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace ph
