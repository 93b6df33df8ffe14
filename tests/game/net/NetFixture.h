// A headless game with its server client: a fresh engine, a persisted store
// and credential store in a per-test folder, and (on request) the real game
// server on an ephemeral loopback port with a throw-away CA. Frames are run
// with a fixed step until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/net/net.h"
#include "game/data/PersistedStore.h"
#include "game/net/HttpTask.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "tests/engine/net/TestPki.h"
#include "tests/game/net/ClientFolder.h"

class NetFixture : public ::testing::Test {
protected:
    static constexpr const char* Key =
        "0123456789abcdef0123456789abcdeffedcba9876543210fedcba9876543210";

    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ASSERT_NO_FATAL_FAILURE(ph::test::UseClientFolder(user_.Path(), pki_.CaFile(), Key));
        PointAt("https://127.0.0.1:1");
    }

    void TearDown() override {
        ph::Engine::Reset();
        HttpTask::SetRunner(nullptr);
        server_.reset();
        PersistedStore::Reset();
        UserInfo::UseCredentialFolder(user_.Path() / "credentials");
    }

    void OpenSave() { ASSERT_NO_FATAL_FAILURE(ph::test::OpenClientSave(user_.Path())); }

    // The game's settings with both servers at `base`.
    void PointAt(const std::string& base) {
        ph::Settings s;
        s.userDir = user_.Path().string();
        s.gameServerUrl = base;
        s.timeServerUrl = base;
        s.serverKey = Key;
        s.packageId = "com.pairheap.test";
        s.caFile = pki_.CaFile().string();
        ph::Settings::SetCurrent(s);
    }

    ph::server::ServerSettings ServerSettings(int port) const {
        ph::server::ServerSettings s;
        s.port = port;
        s.serverKey = Key;
        s.accessLog = "";
        s.dataDir = data_.Path().string();
        s.tlsCertFile = pki_.CertFile().string();
        s.tlsKeyFile = pki_.KeyFile().string();
        s.levelRewards = levelRewards;
        s.strength.max = 5;
        s.strength.recoverMilliseconds = 60000;
        return s;
    }

    // Starts the real game server on `port` (0: a free one) over the data
    // folder of this test, and points the game at it.
    void StartServer(int port = 0) {
        auto store = ph::server::SqliteStore::Open(data_.Path());
        ASSERT_TRUE(store.Ok()) << store.Error();
        auto server =
            ph::server::GameServer::Create(ServerSettings(port), std::move(store).Value());
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server).Value();
        auto started = server_->Start();
        ASSERT_TRUE(started.Ok()) << started.Error();
        PointAt("https://127.0.0.1:" + std::to_string(server_->Port()));
    }

    void StopServer() {
        if (server_) server_->Stop();
        server_.reset();
    }

    // Runs frames until `done` holds; false after 20 s of real time.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            ph::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) ph::Engine::Frame();
    }

    // Level 1 pays 700 cents, level 2 two points of strength.
    std::vector<ph::server::RewardRule> levelRewards{{1, 0, 2, 700, 1}, {2, 0, 4, 2, 1}};
    ph::test::TestPki pki_;
    ph::test::TempFolder user_{"ph-net-user"};
    ph::test::TempFolder data_{"ph-net-server"};
    std::unique_ptr<ph::server::GameServer> server_;
};
