// Host: the host platform in force, the lookup of the host activity and the
// queue of host callbacks.
//
// Platforms: a platform build sets its platform (Host::SetPlatform); the
// desktop installs its host as the default (Host::SetDefaultPlatform), which
// serves while no platform is set. With neither there is no host: lookups
// find no activity and nothing is logged.
//
// Callbacks: Host::SendMessage queues (object name, method name, one text
// argument) from any thread. In the host-callback step of Engine::Frame (3)
// the platform's BetweenFrames runs, then every message queued before the
// step began is delivered, in the order sent, to the first active node of
// that name (Scene::Find) through Node::SendMessage. A message for a node
// that does not exist, or that no component handles, is logged and dropped.
// Messages sent during delivery wait for the next frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/host/HostActivity.h"

namespace ph {

class Host {
public:
    // Makes `platform` the host (null removes it). The platform must outlive
    // its use; it is not owned.
    static void SetPlatform(HostPlatform* platform);
    // The platform used while none is set (the desktop host); null removes it.
    static void SetDefaultPlatform(HostPlatform* platform);
    // The default platform, or null.
    static HostPlatform* DefaultPlatform();
    // The platform in force: the one set, else the default, else null.
    static HostPlatform* Platform();

    // The host activity held by `className`'s static `member`: null when
    // there is no platform or the member holds none; a failure when the
    // platform knows no such class or member.
    static Result<HostActivity*> FindActivity(std::string_view className, std::string_view member);

    // Queues a callback for the main thread. Safe from any thread.
    static void SendMessage(std::string objectName, std::string method, std::string arg);
    // Callbacks queued and not yet delivered. Safe from any thread.
    static std::size_t PendingMessages();
};

}  // namespace ph
