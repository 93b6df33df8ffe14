// The game on the shipped UI against the real game server over HTTPS, with a
// fault proxy between them on loopback. For each fault of the table a server
// call the player waits for fails (or, for a trickle within the time-out,
// merely crawls): the game keeps running, the error window opens, nothing of
// the player's record changes, and once the fault is gone the window's retry
// button completes the call, with every reward and withdrawal booked on the
// server exactly once and every balance equal to its ledger.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "engine/net/net.h"
#include "engine/ui/Button.h"
#include "game/data/PersistedStore.h"
#include "game/data/PlayerData.h"
#include "game/host/AnalysisController.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetComponents.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/NetErrorWindow.h"
#include "game/util/widgets/WidgetsRegistry.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "server/Tokens.h"
#include "tests/engine/net/TestPki.h"
#include "tests/faults/FaultProxy.h"
#include "tests/game/net/ClientFolder.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using ph::test::Fault;
using ph::test::FaultPlan;
namespace srv = ph::server;

constexpr const char* Key = "0123456789abcdef0123456789abcdeffedcba9876543210fedcba9876543210";
// Short, so that a stalled answer fails within the test; the trickle that
// must succeed ends well inside it.
constexpr double ClientTimeoutSeconds = 1.5;

// The server's store, watched: it counts the changes it committed (the
// proxy's answer faults wait for the call's change) and can be told to fail
// every change, which the real server answers with HTTP 500.
class WatchedStore : public srv::Store {
public:
    explicit WatchedStore(std::unique_ptr<srv::Store> inner) : inner_(std::move(inner)) {}

    ph::Result<srv::Account> CreateAccount(const srv::Account& account,
                                           const srv::Change& change) override {
        auto made = inner_->CreateAccount(account, change);
        if (made) ++commits;
        return made;
    }
    ph::Result<std::optional<srv::Account>> FindByTokenHash(const std::string& hash) override {
        return inner_->FindByTokenHash(hash);
    }
    ph::Result<srv::Account> Update(std::int64_t id, const Changer& change) override {
        if (failing) return ph::Fail("the disk is full");
        auto done = inner_->Update(id, change);
        if (done) ++commits;
        return done;
    }
    ph::Result<std::int64_t> LedgerSum(std::int64_t id, srv::Currency currency) override {
        return inner_->LedgerSum(id, currency);
    }
    ph::Result<std::vector<srv::Withdrawal>> Withdrawals(std::int64_t id) override {
        return inner_->Withdrawals(id);
    }
    ph::Result<bool> NoteNonce(const std::string& nonce, std::int64_t nowMs,
                               std::int64_t keepMs) override {
        return inner_->NoteNonce(nonce, nowMs, keepMs);
    }
    ph::Result<std::string> Dump() override { return inner_->Dump(); }

    std::atomic<int> commits{0};
    std::atomic<bool> failing{false};

private:
    std::unique_ptr<srv::Store> inner_;
};

enum class Call { PassMission, WithDraw, Login, CostStrength };

const char* CallName(Call call) {
    switch (call) {
        case Call::PassMission:
            return "PassMission";
        case Call::WithDraw:
            return "WithDraw";
        case Call::Login:
            return "Login";
        case Call::CostStrength:
            return "CostStrength";
    }
    return "?";
}

struct FaultCase {
    const char* name;
    Call call;
    FaultPlan plan;
    // The HTTP 500 case: the proxy forwards, the server's store fails.
    bool storeFails = false;
    // False for a slow answer that still ends inside the client's time-out.
    bool fails = true;
};

// Names the case in test output instead of its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// Fault plans of the table.
constexpr FaultPlan Refuse{Fault::Refuse};
constexpr FaultPlan Reset{Fault::ResetMidAnswer, 20};
constexpr FaultPlan Cut{Fault::CutShort, 20};
constexpr FaultPlan Stall{Fault::StallAnswer};
constexpr FaultPlan SlowTrickle{Fault::Trickle, 0, 4, 100};   // ~7 s for an answer
constexpr FaultPlan QuickTrickle{Fault::Trickle, 0, 24, 10};  // well under a second
constexpr FaultPlan Through{Fault::None};

const FaultCase Cases[] = {
    {"RefusedLevelReport", Call::PassMission, Refuse},
    {"ResetLevelReport", Call::PassMission, Reset},
    {"CutLevelReport", Call::PassMission, Cut},
    {"ServerErrorLevelReport", Call::PassMission, Through, true},
    {"StalledLevelReport", Call::PassMission, Stall},
    {"SlowTrickleLevelReport", Call::PassMission, SlowTrickle},
    {"QuickTrickleLevelReport", Call::PassMission, QuickTrickle, false, false},
    {"RefusedWithdrawal", Call::WithDraw, Refuse},
    {"ResetWithdrawal", Call::WithDraw, Reset},
    {"CutWithdrawal", Call::WithDraw, Cut},
    {"ServerErrorWithdrawal", Call::WithDraw, Through, true},
    {"StalledWithdrawal", Call::WithDraw, Stall},
    {"SlowTrickleWithdrawal", Call::WithDraw, SlowTrickle},
    {"QuickTrickleWithdrawal", Call::WithDraw, QuickTrickle, false, false},
    {"RefusedSignIn", Call::Login, Refuse},
    {"ResetSignIn", Call::Login, Reset},
    {"ServerErrorSignIn", Call::Login, Through, true},
    {"StalledSignIn", Call::Login, Stall},
    {"RefusedGameStart", Call::CostStrength, Refuse},
    {"ServerErrorGameStart", Call::CostStrength, Through, true},
    {"ResetGameStart", Call::CostStrength, Reset},
    {"CutGameStart", Call::CostStrength, Cut},
    {"StalledGameStart", Call::CostStrength, Stall},
    {"QuickTrickleGameStart", Call::CostStrength, QuickTrickle, false, false},
};

class FaultsTest : public UIFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ph::test::RegisterAccountWindowComponents();
        ASSERT_NO_FATAL_FAILURE(ph::test::UseClientFolder(user_.Path(), pki_.CaFile(), Key));
        ph::HttpClient::SetDefaultTimeout(ClientTimeoutSeconds);

        auto sqlite = srv::SqliteStore::Open(data_.Path());
        ASSERT_TRUE(sqlite.Ok()) << sqlite.Error();
        auto watched = std::make_unique<WatchedStore>(std::move(sqlite).Value());
        store_ = watched.get();
        srv::ServerSettings s;
        s.port = 0;
        s.serverKey = Key;
        s.accessLog = "";
        s.dataDir = data_.Path().string();
        s.tlsCertFile = pki_.CertFile().string();
        s.tlsKeyFile = pki_.KeyFile().string();
        // Level 1 pays the 2000 cents of a withdrawal, level 2 pays strength.
        s.levelRewards = {{1, 0, 2, 2000, 1}, {2, 0, 4, 2, 1}};
        auto server = srv::GameServer::Create(s, std::move(watched));
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server).Value();
        auto started = server_->Start();
        ASSERT_TRUE(started.Ok()) << started.Error();
        proxy_ = std::make_unique<ph::test::FaultProxy>(server_->Port());

        ph::Settings settings = ph::Settings::Current();
        settings.userDir = user_.Path().string();
        settings.gameServerUrl = proxy_->BaseUrl();
        settings.timeServerUrl = proxy_->BaseUrl();
        settings.serverKey = Key;
        settings.caFile = pki_.CaFile().string();
        ph::Settings::SetCurrent(settings);
        net_ = NetManager::Instance();
        ASSERT_NE(net_, nullptr);
    }

    void TearDown() override {
        UIFixture::TearDown();
        proxy_.reset();
        server_.reset();
        PersistedStore::Reset();
        UserInfo::ResetRunTime();
        NetErrorWindow::OnConfirm = nullptr;
    }

    // Frames with real time passing, so that answers arrive; false after 30 s.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            ph::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool ErrorShown() const { return manager->IsShowWindow(NetErrorWindow::Name); }
    bool LoadingShown() const { return manager->IsShowWindow("NetLoadingWindow"); }

    // A windowed call that must succeed with nothing in the way.
    template <typename Start>
    void Succeed(Start start) {
        bool ok = false;
        start([&] { ok = true; }, [] {});
        ASSERT_TRUE(RunUntil([&] { return ok || ErrorShown(); }));
        ASSERT_TRUE(ok) << "the call failed without a fault";
        ASSERT_TRUE(RunUntil([&] { return !LoadingShown(); }));
    }

    void SignUp() {
        bool timed = false;
        net_->GetServerTime([&](int status, const std::string& text) {
            ASSERT_EQ(status, 200);
            UserInfo::SetTs(std::stoll(text) * 1000);
            timed = true;
        });
        ASSERT_TRUE(RunUntil([&] { return timed; }));
        Succeed([&](auto ok, auto err) { net_->Regist(ok, err); });
        ASSERT_FALSE(UserInfo::UserToken().empty());
    }

    srv::Account ServerAccount() {
        auto found = store_->FindByTokenHash(srv::HashSecret(UserInfo::UserToken()));
        EXPECT_TRUE(found.Ok() && found->has_value());
        return found.Ok() && found->has_value() ? **found : srv::Account{};
    }

    // Every balance of the account equals the sum of its ledger lines.
    void ExpectLedgerAgrees(const srv::Account& a) {
        for (auto [currency, balance] :
             {std::pair{srv::Currency::Usd, a.usd}, std::pair{srv::Currency::Coins, a.coins},
              std::pair{srv::Currency::Strength, a.strength}}) {
            auto sum = store_->LedgerSum(a.id, currency);
            ASSERT_TRUE(sum.Ok()) << sum.Error();
            EXPECT_EQ(*sum, balance) << srv::CurrencyName(currency);
        }
    }

    // Starts the call of the case; its error callback starts it again, as
    // the game's callers do, so the error window's retry repeats it.
    void Start(Call call) {
        switch (call) {
            case Call::PassMission:
                net_->PassMission([this] { ++successes_; }, [this, call] { Start(call); },
                                  mission_);
                break;
            case Call::WithDraw:
                net_->WithDraw([this] { ++successes_; }, [this, call] { Start(call); }, "acct-7",
                               "me@host.io", "", std::string());
                break;
            case Call::Login:
                net_->Login([this] { ++successes_; }, [this, call] { Start(call); });
                break;
            case Call::CostStrength:
                net_->CostStrength([this] { ++successes_; }, [this, call] { Start(call); });
                break;
        }
    }

    ph::test::TestPki pki_;
    ph::test::TempFolder user_{"ph-faults-user"};
    ph::test::TempFolder data_{"ph-faults-server"};
    std::unique_ptr<srv::GameServer> server_;
    WatchedStore* store_ = nullptr;
    std::unique_ptr<ph::test::FaultProxy> proxy_;
    NetManager* net_ = nullptr;
    int successes_ = 0;
    std::int32_t mission_ = 0;
};

TEST_P(FaultsTest, TheErrorWindowRetriesOnceTheFaultClearsAndNothingIsBookedTwice) {
    const FaultCase& c = GetParam();
    SCOPED_TRACE(std::string(CallName(c.call)) + " under " + ph::test::FaultName(c.plan.fault));
    ASSERT_NO_FATAL_FAILURE(SignUp());
    mission_ = UserInfo::CurLevel;
    if (c.call == Call::WithDraw) {
        Succeed([&](auto ok, auto err) { net_->PassMission(ok, err, mission_); });
        ASSERT_EQ(UserInfo::Usd, 2000);
    }

    // The player's own record, which no server trouble may touch.
    PlayerData::CurLevel().SetValue(6);
    PlayerData::CoinCount().SetValue(345);
    const std::int32_t usd = UserInfo::Usd;
    const std::int32_t level = UserInfo::CurLevel;
    const std::int32_t gcount = UserInfo::GCount;
    const std::int32_t coins = UserInfo::Coins();
    const srv::Account before = ServerAccount();

    const int commitsBefore = store_->commits.load();
    WatchedStore* store = store_;
    proxy_->Inject(c.plan, [store, commitsBefore] { return store->commits > commitsBefore; });
    store_->failing = c.storeFails;
    Start(c.call);

    if (c.fails) {
        ASSERT_TRUE(RunUntil([&] { return ErrorShown() || successes_ > 0; }));
        ASSERT_TRUE(ErrorShown());
        EXPECT_EQ(successes_, 0);
        EXPECT_FALSE(LoadingShown());
        // A failed call changes nothing the game holds.
        EXPECT_EQ(UserInfo::Usd, usd);
        EXPECT_EQ(UserInfo::CurLevel, level);
        EXPECT_EQ(UserInfo::GCount, gcount);
        EXPECT_EQ(UserInfo::Coins(), coins);
        if (c.plan.fault != Fault::None && c.plan.fault != Fault::Refuse) {
            EXPECT_GE(proxy_->Broken(), 1U) << "the fault met the call";
        }
        // The game runs on with the window open.
        for (int i = 0; i < 30; ++i) ph::Engine::Frame();
        EXPECT_TRUE(ErrorShown());

        proxy_->Clear();
        store_->failing = false;
        auto* window = manager->GetWindow<NetErrorWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->btnRetry, nullptr);
        window->btnRetry->Press();
    }
    ASSERT_TRUE(RunUntil([&] { return successes_ > 0; }))
        << (ErrorShown() ? "the retry failed again" : "no answer");
    ASSERT_TRUE(RunUntil([&] { return !ErrorShown() && !LoadingShown(); }));
    for (int i = 0; i < 10; ++i) ph::Engine::Frame();
    EXPECT_EQ(successes_, 1);
    EXPECT_FALSE(ErrorShown());

    const srv::Account after = ServerAccount();
    ExpectLedgerAgrees(after);
    switch (c.call) {
        case Call::PassMission:
            EXPECT_EQ(UserInfo::Usd, 2000);
            EXPECT_EQ(after.usd, 2000) << "the level's cash is credited once";
            EXPECT_EQ(after.level, before.level + 1);
            EXPECT_EQ(UserInfo::CurLevel, level + 1);
            break;
        case Call::WithDraw: {
            EXPECT_EQ(UserInfo::Usd, 0);
            EXPECT_EQ(after.usd, 0);
            EXPECT_EQ(after.gcount, before.gcount + 1);
            EXPECT_EQ(UserInfo::GCount, after.gcount);
            auto taken = store_->Withdrawals(after.id);
            ASSERT_TRUE(taken.Ok());
            EXPECT_EQ(taken->size(), 1U) << "one withdrawal is booked";
            break;
        }
        case Call::Login:
            EXPECT_EQ(UserInfo::Usd, after.usd);
            EXPECT_EQ(UserInfo::CurLevel, after.level);
            EXPECT_EQ(after.usd, before.usd);
            break;
        case Call::CostStrength:
            EXPECT_EQ(UserInfo::Strength, after.strength);
            // A start whose answer was lost is sent again under its name,
            // and the server charges it once.
            EXPECT_EQ(after.strength, before.strength - 1) << "one game's strength is taken";
            break;
    }
    EXPECT_EQ(PlayerData::CurLevel().Value(), 6);
    EXPECT_EQ(PlayerData::CoinCount().Value(), 345);
    EXPECT_EQ(UserInfo::Coins(), coins);
}

// The boot's sign-in on the loading window: its answer is lost, the bar fills
// and the home window stays shut; the retry button signs in and opens it.
class LoadingFaultsTest : public FaultsTest {
protected:
    void TearDown() override {
        FaultsTest::TearDown();
        AnalysisController::Received = false;
    }
};

TEST_F(LoadingFaultsTest, ALostSignInKeepsTheLoadingWindowUntilTheRetrySignsIn) {
    ASSERT_NO_FATAL_FAILURE(SignUp());
    AnalysisController::Received = true;
    const int commitsBefore = store_->commits.load();
    WatchedStore* store = store_;
    proxy_->Inject({Fault::ResetMidAnswer, 20},
                   [store, commitsBefore] { return store->commits > commitsBefore; });
    auto* loading = manager->GetWindow<LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    manager->ShowWindow(LoadingWindow::Name);
    ASSERT_TRUE(RunUntil([&] { return ErrorShown(); }));
    EXPECT_FALSE(loading->logined);
    ASSERT_TRUE(RunUntil([&] { return loading->loaded; }));
    for (int i = 0; i < 30; ++i) ph::Engine::Frame();
    EXPECT_FALSE(manager->IsShowWindow(MainWindow::Name)) << "no way past without a sign-in";

    proxy_->Clear();
    manager->GetWindow<NetErrorWindow>()->btnRetry->Press();
    ASSERT_TRUE(RunUntil([&] { return manager->IsShowWindow(MainWindow::Name); }));
    EXPECT_TRUE(loading->logined);
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(UserInfo::Usd, ServerAccount().usd);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultsTest, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
