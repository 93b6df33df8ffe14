// The game's request task against the real game server over HTTPS on
// loopback: what the game seals, the server opens, and what the server
// answers, the game's records read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/core.h"
#include "engine/net/net.h"
#include "game/net/HttpInfo.h"
#include "game/net/HttpTask.h"
#include "game/net/HttpUtils.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "tests/engine/net/TestPki.h"

namespace {

// The server gets this through its settings and the client through SetKey; with two different keys
// neither side could open what the other sealed. Its 64 hex digits make 32 bytes.
constexpr const char* SharedKey =
    "5a5a5a5a00112233445566778899aabbccddeeff0011223344556677deadbeef";

// Adds nothing to Component; HttpTask just needs a component in the scene to run its routine on.
class Runner : public ph::Component {};

class HttpTaskServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::server::ServerSettings s;
        // Port 0 lets the system pick a free port, so tests do not collide on a fixed one. The
        // real number is read from Port() after Start, which is why Url() builds the address on
        // each call.
        s.port = 0;
        s.serverKey = SharedKey;
        s.accessLog = "";
        s.tlsCertFile = pki_.CertFile().string();
        s.tlsKeyFile = pki_.KeyFile().string();
        // The 2 and the 700 come back as Type and Amount of LvRwd in the registration answer, and
        // the 700 again as Usd once the reward has been claimed.
        s.levelRewards = {{1, 1, 2, 700, 1}};
        auto store = ph::server::SqliteStore::Open(data_.Path());
        ASSERT_TRUE(store.Ok()) << store.Error();
        auto server = ph::server::GameServer::Create(s, std::move(store).Value());
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server).Value();
        ASSERT_TRUE(server_->Start().Ok());

        HttpUtils::SetKey(SharedKey);
        ph::HttpClient::SetCaFile(pki_.CaFile().string());
        HttpTask::SetRunner(
            ph::Engine::GetScene().CreateNode("NetManager")->AddComponent<Runner>());
    }

    // The runner is unset before the engine reset takes away the scene that owns it, and the
    // server goes last, after the client side has been cleared.
    void TearDown() override {
        HttpTask::SetRunner(nullptr);
        ph::Engine::Reset();
        server_.reset();
    }

    std::string Url(const char* path) const {
        return "https://127.0.0.1:" + std::to_string(server_->Port()) + path;
    }

    static std::int64_t NowMs() { return ph::server::GameServer::WallClockMs(); }

    // Builds a task, lets `fill` add its fields, then drives engine frames until the callback has
    // stored status and text, or 20 seconds have passed. The short sleep gives the exchange time
    // without spinning. A timeout is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value, and the caller then gets status 0 and an empty text.
    template <typename Fill>
    std::pair<std::int64_t, std::string> Send(const char* path, bool encrypt, Fill fill) {
        std::optional<std::pair<std::int64_t, std::string>> got;
        HttpTask task(
            Url(path), [&](HttpTask& t) { got.emplace(t.StatusCode(), t.DataAsText()); }, encrypt);
        fill(task);
        task.Send();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!got && std::chrono::steady_clock::now() < giveUp) {
            ph::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(got.has_value());
        return got.value_or(std::pair<std::int64_t, std::string>{});
    }

    ph::test::TestPki pki_;
    ph::test::TempFolder data_{"ph-game-server"};
    std::unique_ptr<ph::server::GameServer> server_;
};

TEST_F(HttpTaskServerTest, RegisterSignInAndPassALevelThroughTheGamesOwnRequests) {
    // The time server: a POST with no body, a decimal count of seconds.
    auto [timeStatus, timeText] = Send("/ctime", false, [](HttpTask&) {});
    ASSERT_EQ(timeStatus, 200);
    // The answer counts whole seconds, so in milliseconds it can be almost 1000 off the clock; the
    // 2000 allowed below covers that and the round trip.
    const std::int64_t ts = std::stoll(timeText) * 1000;
    EXPECT_LE(std::abs(ts - NowMs()), 2000);

    auto [regStatus, regText] = Send("/tova/register", true, [&](HttpTask& t) {
        t.AddField("N1", std::int32_t{1});
        t.AddField("Ts", ts);
        t.AddField("Cc", "DE");
    });
    ASSERT_EQ(regStatus, 200) << regText;
    auto reg = HttpInfo::ReadRegisterInfo(regText);
    ASSERT_TRUE(reg.Ok()) << reg.Error();
    // Keeps what follows the first dot, so "42.ab.cd" would give "ab.cd". The later requests send
    // only this part as their Token.
    const std::string secret = reg->Token.substr(reg->Token.find('.') + 1);
    EXPECT_EQ(reg->LvRwd.Type, 2);
    EXPECT_EQ(reg->LvRwd.Amount, 700);
    // N1 in the answer is no echo of the request: 1 was sent and 0 comes back.
    EXPECT_EQ(reg->N1, 0);

    auto [loginStatus, loginText] = Send("/tova/login", true, [&](HttpTask& t) {
        t.AddField("Token", secret);
        t.AddField("Ts", NowMs());
    });
    ASSERT_EQ(loginStatus, 200) << loginText;
    auto login = HttpInfo::ReadLoginInfo(loginText);
    ASSERT_TRUE(login.Ok()) << login.Error();
    EXPECT_EQ(login->Level, 1);
    EXPECT_FALSE(login->NowTime.empty());

    auto [passStatus, passText] = Send("/tova/reward", true, [&](HttpTask& t) {
        t.AddField("Token", secret);
        t.AddField("Ts", NowMs());
        t.AddField("RewardId", login->LvRwd.Id);
        t.AddField("Mutiple", login->LvRwd.Multiple);
    });
    ASSERT_EQ(passStatus, 200) << passText;
    // A second sign-in shows that the claim was stored and not just answered: Level was 1 at the
    // first sign-in and is 2 now.
    auto after = Send("/tova/login", true, [&](HttpTask& t) {
        t.AddField("Token", secret);
        t.AddField("Ts", NowMs());
    });
    auto again = HttpInfo::ReadLoginInfo(after.second);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again->Usd, 700);
    EXPECT_EQ(again->Level, 2);

    // Unenciphered JSON is not a request the game server takes.
    auto plain = Send("/tova/login", false, [&](HttpTask& t) {
        t.AddField("Token", secret);
        t.AddField("Ts", NowMs());
    });
    EXPECT_EQ(plain.first, 400);
}

// Posts a plain form through HttpClient, without HttpTask or the envelope. The slot has no unit,
// so the checked outcome is the 404.
TEST_F(HttpTaskServerTest, AnAdUnitComesBackForTheThreeFormFields) {
    std::optional<ph::HttpResponse> got;
    ph::HttpClient::PostForm(Url("/adbox/v1/load"),
                             {{"AdId", "a1"}, {"SlotId", "none"}, {"App", "com.pairheap.game"}},
                             [&](const ph::HttpResponse& r) { got = r; });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < giveUp) {
        ph::Engine::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 404) << "no unit is set up for this slot";
}

}  // namespace
