// HostActivity and HostPlatform: what a host offers the game. A platform
// (the JNI bridge on Android, the desktop host here) answers the lookup of a
// class's static member with an activity object, and the activity answers
// calls by method name. Main thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/host/HostTypes.h"

namespace ph {

// The host's activity object: the target of the game's calls. A failure
// names the method and says why it could not be called (no such method or
// signature, an exception in the host); the host's own answer is the value.
class HostActivity {
public:
    virtual ~HostActivity() = default;

    // Calls `method` for no result.
    virtual Result<void> Call(std::string_view method, std::span<const HostValue> args) = 0;
    // Calls `method` for a bool.
    virtual Result<bool> CallBool(std::string_view method, std::span<const HostValue> args) = 0;
    // Calls `method` for a text; a null text from the host reads as "".
    virtual Result<std::string> CallText(std::string_view method,
                                         std::span<const HostValue> args) = 0;
};

// A host platform: finds host classes and reads their static members.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    // The object held by the static member `member` of the host class
    // `className` ("sdk.SdkActivity", "activity"). Null when the member holds
    // no object; a failure when the class or the member does not exist. The
    // object belongs to the platform and lives as long as it does.
    virtual Result<HostActivity*> GetStaticObject(std::string_view className,
                                                  std::string_view member) = 0;

    // The platform's own work between frames (a simulated host's clocks),
    // run in the host-callback step just before the queued callbacks are
    // delivered, so what it sends arrives in the same step.
    virtual void BetweenFrames() {}

    // Engine::Reset: the scene is gone; forget anything that pointed into it.
    virtual void Reset() {}
};

}  // namespace ph
