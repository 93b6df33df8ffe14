// AudioSettings: how the audio device is opened.
#pragma once

#include <string>

namespace ph {

struct AudioSettings {
    // The output device by its OpenAL name; empty means the system's default.
    std::string deviceName;
    // Opens no device at all: sources behave as usual (start, pause, loop,
    // run to their end on the frame's real clock) but nothing is heard.
    // Headless runs and tests that need exact timing use it.
    bool silent = false;
};

}  // namespace ph
