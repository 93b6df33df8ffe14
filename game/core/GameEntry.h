// GameEntry: boots the application once, at start, and reacts when the
// application comes back to the foreground. A single-instance component of
// the boot scene.
//
// The boot runs at the end of the component's first frame, in this order:
// log level NOLOG, multi-touch off, host bridge, notch offset, 60 frames per
// second, profiling off, double gravity, the game controller, the build
// record, the install version, the buttons' click hooks, "LoadingWindow",
// the music, and the server time request (repeated until it succeeds).
#pragma once

#include "engine/routine/Routine.h"
#include "game/core/BuildInfo.h"
#include "game/util/SingletonComponent.h"

class GameEntry : public SingletonComponent<GameEntry> {
public:
    static constexpr const char* ClassName = "GameEntry";

    // The build record; empty until the boot has read the resource "BuildInfo".
    static inline ::BuildInfo BuildInfo{};

    // The platform's report that the application went to the background
    // (true) or came back (false); the app shell forwards it here. Coming
    // back shows the resume advert and asks for the server time again at the
    // end of the frame.
    void OnApplicationPause(bool paused);

    // Asks the time server for the Unix time and stores it in milliseconds
    // as the server time; any status but 200 asks again at once.
    static void RequestServerTime();

    // True once the boot sequence has run to its end.
    bool Booted() const { return booted; }

protected:
    void Start() override;

private:
    ph::Routine Boot();
    ph::Routine Resume();
    // The numbered steps of the boot, in their order.
    void RunBootSteps();

    bool booted = false;
};
