// Time: the clock of the running frame. Scaled time follows the time scale
// (0 pauses the game: physics, animation, scaled tweens and routines waiting
// on scaled seconds stand still); unscaled time always runs.
#pragma once

#include <cstdint>

namespace ph {

class Time {
public:
    // Seconds of scaled time since the last frame (0 while paused); clamped
    // to MaximumDeltaTime so a stall does not jump the game.
    static float DeltaTime();
    // Seconds of real time since the last frame.
    static float UnscaledDeltaTime();
    // Scaled seconds since the engine started (or was reset).
    static float TimeSinceStart();
    // Real seconds since the engine started (or was reset).
    static float UnscaledTimeSinceStart();
    // Multiplier of scaled time; 0 pauses. Negative values are taken as 0.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Frames begun since start.
    static std::int64_t FrameCount();
    // Frames per second the main loop aims for; -1 means as fast as it can.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Step of the physics world in scaled seconds.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Largest scaled step one frame may take.
    static float MaximumDeltaTime();

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double unscaledDelta);
};

}  // namespace ph
