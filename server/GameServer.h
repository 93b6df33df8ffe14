// GameServer: the HTTPS game server and time server in one. It serves the
// game's calls under "/tova/...", the ad-unit lookup "/adbox/v1/load" and the
// time "/ctime" (all POST). Signed calls come as the body envelope (Base64
// of AES-256-GCM under the shared key) of a JSON object with "Token" and
// "Ts"; answers are plain JSON.
//
// A request is refused with a 4xx answer, and nothing is stored, when its
// body is not Base64, fails the GCM tag, is not a JSON object, lacks a field,
// has one of the wrong kind or a text with a control character (400); when
// its "Ts" is further than the window from the server clock or its envelope
// was seen before, by this server or any other on the same database, now or
// before a restart (403); when
// the token names no account (401); when the economy says no (409); and when
// the address or the account is over its rate (429). The access log names
// time, address, path, status and duration: never a token or a body.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Result.h"
#include "server/ServerSettings.h"
#include "server/Store.h"

namespace ph::server {

class GameServer {
public:
    // The server clock in milliseconds since 1970; tests may stand in their own.
    using Clock = std::function<std::int64_t()>;

    // Makes a server on `store` with `settings` (paths already final). The
    // key and certificate are read here; a fault is a failure naming it.
    static Result<std::unique_ptr<GameServer>> Create(ServerSettings settings,
                                                      std::unique_ptr<Store> store,
                                                      Clock clock = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the host and port (0 = any free port) and serves on a thread.
    Result<void> Start();
    // Stops serving; the calls under way finish first.
    void Stop();

    // One POST answered as the HTTP layer answers it, without a socket: the
    // rate check by `remoteAddr`, the route of `path` and its answer; an
    // unknown path is 404 and a call that throws is 500, as on the wire.
    // Safe beside Start; for tools and fuzzing.
    struct Answer {
        int status = 0;
        std::string body;
    };
    Answer Handle(const std::string& path, std::string body,
                  const std::string& remoteAddr = "127.0.0.1");

    // The port bound by Start.
    int Port() const;
    Store& GetStore();
    // The wall clock in milliseconds since 1970.
    static std::int64_t WallClockMs();

private:
    struct Impl;
    explicit GameServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
};

}  // namespace ph::server
