// FramePacer: keeps a windowed game at its target frame rate by sleeping
// out the rest of each frame (Time::TargetFrameRate; -1 runs free). Internal
// to engine/app.
#pragma once

#include <chrono>

namespace ph {

class FramePacer {
public:
    // Sleeps until 1/fps after the previous frame's end; a frame that ran
    // long starts the count afresh instead of racing to catch up.
    void Wait(int fps);

private:
    std::chrono::steady_clock::time_point next_{};
    bool started_ = false;
};

}  // namespace ph
