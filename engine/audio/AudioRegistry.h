// The audio service's entries in the component registry, so prefabs can
// name "AudioSource". Call once at start; the registry holds code, not
// state, so Engine::Reset leaves it alone.
#pragma once

namespace ph {

void RegisterAudioComponents();

}  // namespace ph
