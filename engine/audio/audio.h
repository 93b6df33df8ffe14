// engine/audio: clips and sources on OpenAL Soft. Owns the clip asset
// (AudioClip: WAV and Ogg Vorbis decoded whole to 16-bit PCM, loaded by the
// resource service from ".wav" and ".ogg" files), the AudioSource component
// (play, delayed play, pause, stop, loop, mute, pitch, volume, position) and
// the one output device (AudioDevice), which falls back to a silent device
// when none can be opened. Sources play in real time, untouched by the
// game's time scale. Game code never sees OpenAL.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/OggCodec.h"
#include "engine/audio/PcmData.h"
#include "engine/audio/WavCodec.h"
