// The game's server client against the real game server over HTTPS on
// loopback: registration, a second launch that signs in, strength, a level
// whose reward the server credits, and a server that goes away mid-game.
#include <gtest/gtest.h>

#include "game/net/StrengthController.h"
#include "game/screens/NetErrorWindow.h"
#include "tests/game/net/NetFixture.h"

namespace {

// Plays whole sessions through NetManager and compares what the game holds in UserInfo with what
// the server credited. Each test starts the server, stores its time, registers, and then goes on
// with windowed calls, which Await turns from callbacks into a plain result. Relaunch drops the
// game's run-time state while the server and its data folder stay, so a later Login shows what was
// really kept. NetManager must be fetched again after Relaunch.
class NetEndToEndTest : public NetFixture {
protected:
    // The boot's time request, as the boot object stores it.
    void AskServerTime() {
        bool done = false;
        NetManager::Instance()->GetServerTime([&](int status, const std::string& text) {
            // A failed assertion here leaves only the lambda. Since done then stays false, the
            // wait below runs out and fails the caller too.
            ASSERT_EQ(status, 200);
            // The server answers in seconds and UserInfo counts milliseconds: 1700000000 becomes
            // 1700000000000.
            UserInfo::SetTs(std::stoll(text) * 1000);
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }

    // One windowed call to its end; true on success.
    template <typename Call>
    bool Await(Call call) {
        int outcome = 0;
        call([&] { outcome = 1; }, [&] { outcome = 2; });
        // A retry left by an earlier failure would end the wait before this call is answered.
        // Clearing it after the call starts relies on failures being reported only once frames
        // run.
        NetErrorWindow::OnConfirm = nullptr;
        // A failed call does not run its error callback but stores it in OnConfirm for the error
        // window, so a stored callback is what marks the failure.
        const bool ended = RunUntil([&] { return outcome == 1 || NetErrorWindow::OnConfirm; });
        EXPECT_TRUE(ended);
        return outcome == 1;
    }

    // A new launch: run-time values gone, the saves kept.
    void Relaunch() {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        UserInfo::ResetRunTime();
        // Set again after the reset so that Login finds the token saved at registration.
        UserInfo::UseCredentialFolder(user_.Path() / "credentials");
        ph::HttpClient::SetCaFile(pki_.CaFile().string());
    }
};

TEST_F(NetEndToEndTest, RegisterThenSignInCostStrengthAndPassALevelCreditedByTheServer) {
    StartServer();
    AskServerTime();
    NetManager* net = NetManager::Instance();
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->Regist(ok, err); }));
    const std::string id = UserInfo::UserId();
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(UserInfo::UserToken().empty());
    EXPECT_EQ(UserInfo::N1, 0);
    EXPECT_EQ(UserInfo::passRewardInfo.Type, 2);
    // These are the values of the fixture's first reward rule: type 2, amount 700.
    EXPECT_EQ(UserInfo::passRewardInfo.Amount, 700);

    Relaunch();
    AskServerTime();
    net = NetManager::Instance();
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->Login(ok, err); }));
    EXPECT_EQ(UserInfo::UserId(), id);
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_EQ(UserInfo::MaxStrength, 5);
    EXPECT_TRUE(StrengthController::Instance()->updateCurTime);

    ASSERT_TRUE(Await([&](auto ok, auto err) { net->CostStrength(ok, err); }));
    // One start costs one point of the maximum of five. Being below the maximum is also what
    // starts the refill countdown.
    EXPECT_EQ(UserInfo::Strength, 4);
    EXPECT_TRUE(StrengthController::Instance()->addStrengthCo.has_value());

    // Taken before the call, because a passed mission moves CurLevel on.
    const std::int32_t level = UserInfo::CurLevel;
    ASSERT_EQ(UserInfo::passRewardInfo.This, level);
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->PassMission(ok, err, level); }));
    EXPECT_EQ(UserInfo::Usd, 700);
    EXPECT_EQ(UserInfo::CurLevel, level + 1);
    EXPECT_EQ(UserInfo::passRewardInfo.Type, 4);

    // What the server holds agrees with what the game counted.
    Relaunch();
    AskServerTime();
    ASSERT_TRUE(Await([&](auto ok, auto err) { NetManager::Instance()->Login(ok, err); }));
    EXPECT_EQ(UserInfo::Usd, 700);
    EXPECT_EQ(UserInfo::CurLevel, level + 1);
}

TEST_F(NetEndToEndTest, AServerStoppedMidGameGivesTheErrorWindowAndTheRetrySucceedsAfterARestart) {
    StartServer();
    // Read now, since StopServer destroys the server object.
    const int port = server_->Port();
    AskServerTime();
    NetManager* net = NetManager::Instance();
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->Regist(ok, err); }));
    const std::int32_t level = UserInfo::CurLevel;

    StopServer();
    int successes = 0;
    std::function<void()> report = [&] {
        // The error callback calls report again, so every retry sends the same level. The function
        // refers to itself by reference and must outlive any stored retry.
        net->PassMission([&] { ++successes; }, [&] { report(); }, level);
    };
    NetErrorWindow::OnConfirm = nullptr;
    report();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(NetErrorWindow::OnConfirm); }));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(UserInfo::Usd, 0) << "nothing credited without the server";
    EXPECT_EQ(UserInfo::CurLevel, level);

    // The same port keeps the game's address valid, and the same data folder keeps the player
    // registered above.
    StartServer(port);
    // Copied first, because clearing OnConfirm would destroy the callback; cleared before the
    // retry so that an old failure is not taken for a new one.
    const std::function<void()> retry = NetErrorWindow::OnConfirm;
    NetErrorWindow::OnConfirm = nullptr;
    retry();
    ASSERT_TRUE(RunUntil([&] { return successes == 1; }));
    EXPECT_EQ(UserInfo::Usd, 700);
    EXPECT_EQ(UserInfo::CurLevel, level + 1);
}

TEST_F(NetEndToEndTest, ABalanceOf2000CentsIsWithdrawnOnceAndTheServerKeepsTheRequest) {
    // Must be set before StartServer, which copies the rules into the server's settings. One
    // passed level then pays the whole 2000 cents.
    levelRewards = {{1, 0, 2, 2000, 1}};
    StartServer();
    AskServerTime();
    NetManager* net = NetManager::Instance();
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->Regist(ok, err); }));
    const std::int32_t level = UserInfo::CurLevel;
    ASSERT_TRUE(Await([&](auto ok, auto err) { net->PassMission(ok, err, level); }));
    ASSERT_EQ(UserInfo::Usd, 2000);
    const std::int32_t count = UserInfo::GCount;

    ASSERT_TRUE(Await([&](auto ok, auto err) {
        net->WithDraw(ok, err, "acct", "me@host.io", "", std::string());
    }));
    EXPECT_EQ(UserInfo::Usd, 0);
    EXPECT_NE(UserInfo::GCount, count);

    // A second request finds no balance: the error window, nothing taken.
    EXPECT_FALSE(Await([&](auto ok, auto err) {
        net->WithDraw(ok, err, "acct", "me@host.io", "", std::string());
    }));
    EXPECT_EQ(UserInfo::Usd, 0);
}

}  // namespace
