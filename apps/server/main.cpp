// pairheap-server: the game server and time server on HTTPS.
//
//   pairheap-server [--settings FILE]
//
// Settings come from FILE, else PAIRHEAP_SERVER_SETTINGS, else
// config/server.json, with the environment overrides of ServerSettings. The
// development certificate and key that scripts/devcert makes are used when
// the settings name none. The store is the one "database" names (SQLite in
// the data folder by default, or PostgreSQL). SIGINT or SIGTERM stops it
// after the calls under way.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "server/GameServer.h"
#include "server/Store.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "pairheap-server: %s\n", message.c_str());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::string path = ph::server::ServerSettings::DefaultPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pairheap-server [--settings FILE]\n");
            return 2;
        }
    }

    auto settings = ph::server::ServerSettings::Load(path);
    if (!settings) return Fail(settings.Error());
    settings->ApplyDefaults();

    auto store = ph::server::OpenStore(*settings);
    if (!store) return Fail(store.Error());
    auto server = ph::server::GameServer::Create(*settings, std::move(store).Value());
    if (!server) return Fail(server.Error());

    // The stop signals are taken by sigwait below rather than by a handler,
    // so the server is stopped from ordinary code. Blocked before the
    // server's threads start, so they inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (auto started = (*server)->Start(); !started) return Fail(started.Error());
    std::fprintf(stdout, "pairheap-server: serving on https://%s:%d, data in %s\n",
                 settings->host.c_str(), (*server)->Port(),
                 ph::server::DescribeStore(*settings).c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    (*server)->Stop();
    return 0;
}
