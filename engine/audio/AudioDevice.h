// AudioDevice: the one output device of the game. It opens by itself the
// first time anything plays, with the settings given last (the system's
// default device at start); when no device can be opened the game runs on
// a silent device instead, where every source still behaves as usual, so
// audio never keeps the game from starting. Main thread only.
#pragma once

#include <string>

#include "engine/audio/AudioSettings.h"

namespace ph {

class AudioDevice {
public:
    // Closes the device that is open, if any, and opens one by `settings`.
    // A device that cannot be opened is logged and replaced by the silent
    // one. Sources keep their clips and settings; what was playing stops.
    static void Open(const AudioSettings& settings);

    // Stops every source and closes the device: its buffers and voices are
    // freed and a file-writing device finishes its file. The next use opens
    // it again with the same settings. Also runs at program exit.
    static void Close();

    // True while a device (real or silent) is open.
    static bool IsOpen();
    // True when nothing is heard: the silent device is in use. Opens the
    // device when none is open.
    static bool IsSilent();
    // The open device's own name ("null" for the silent one). Opens the
    // device when none is open.
    static std::string DeviceName();
    // The settings the device opens with next.
    static AudioSettings Settings();
};

}  // namespace ph
