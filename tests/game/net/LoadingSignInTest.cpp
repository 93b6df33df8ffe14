// The loading window's sign-in on the shipped UI: it waits for the server
// time and the attribution report, registers on the first launch, signs in
// later, retries through the error window, and opens the home window only
// when the five-second bar, the bundles and the sign-in are all done.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/net.h"
#include "engine/ui/Text.h"
#include "game/data/PersistedStore.h"
#include "game/host/AnalysisController.h"
#include "game/net/NetComponents.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/NetErrorWindow.h"
#include "game/util/widgets/WidgetsRegistry.h"
#include "tests/game/net/ClientFolder.h"
#include "tests/game/net/ScriptedServer.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// Runs the loading window frame by frame against a scripted loopback server and checks which
// request goes out, what the answer leaves in UserInfo and when the home window opens. A test
// scripts the answer, shows the window, then calls Deliver, which joins two clocks: network
// exchanges take real time, while the loading bar advances with frames. UserInfo,
// AnalysisController, the settings and the store are static, so SetUp and TearDown put them back
// between tests.
constexpr const char* Key = "0123456789abcdef0123456789abcdeffedcba9876543210fedcba9876543210";

// The extra text is pasted straight after the opening brace, so it must be whole JSON members
// ending in a comma, or empty. With "Token":"7.sekrit", the body starts
// {"Token":"7.sekrit","Level":1.
std::string Answer(const char* extra) {
    return std::string("{") + extra +
           R"("Level":1,"Strength":5,"Strength_":5,"Milliseconds_":60000,)"
           R"("NowTime":"2026-12-23 10:00:00"})";
}

class LoadingSignInTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ph::test::RegisterAccountWindowComponents();
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(ph::test::UseClientFolder(user_.Path(), pki_.CaFile(), Key));
        // Starting from the current settings keeps whatever UseClientFolder stored and replaces
        // four fields.
        ph::Settings s = ph::Settings::Current();
        s.gameServerUrl = fake_.BaseUrl();
        s.timeServerUrl = fake_.BaseUrl();
        s.serverKey = Key;
        s.userDir = user_.Path().string();
        ph::Settings::SetCurrent(s);
        AnalysisController::Received = false;
        loading = manager->GetWindow<LoadingWindow>();
        ASSERT_NE(loading, nullptr);
    }
    void TearDown() override {
        UIFixture::TearDown();
        PersistedStore::Reset();
        AnalysisController::Received = false;
        UserInfo::ResetRunTime();
    }

    // Lets the exchanges under way end without running frames, then one
    // frame hands their answers to the game.
    void Deliver(const std::string& path, std::size_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The scripted server records a request before it answers, so the count alone could end
        // the wait with the answer still in flight; the pending count must drop to zero too.
        while ((fake_.Seen(path).size() < count || ph::HttpClient::PendingCount() > 0) &&
               std::chrono::steady_clock::now() < giveUp) {
            ph::HttpClient::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Equality also catches a request sent once too often. The count covers the whole test, so
        // a retry is the second one, not the first.
        ASSERT_EQ(fake_.Seen(path).size(), count);
        Frames(2);
    }

    bool Home() const { return manager->IsShowWindow(MainWindow::Name); }

    // Members are built in this order and destroyed in reverse: the server needs the certificates
    // at construction and is gone before they are.
    ph::test::TestPki pki_;
    ph::test::TempFolder user_{"ph-loading-user"};
    ScriptedServer fake_{pki_};
    LoadingWindow* loading = nullptr;
};

TEST_F(LoadingSignInTest, AFirstLaunchRegistersOnceTimeAndAttributionHaveArrived) {
    fake_.Answer("/tova/register", 200, Answer(R"("Token":"7.sekrit",)"));
    manager->ShowWindow(LoadingWindow::Name);
    Frames(10);
    EXPECT_TRUE(manager->IsShowWindow("NetLoadingWindow"));
    UserInfo::SetTs(1'700'000'000'000);
    Frames(10);
    EXPECT_TRUE(fake_.Seen("/tova/register").empty()) << "the attribution report is awaited";
    AnalysisController::Received = true;
    Frames(1);
    Deliver("/tova/register", 1);
    EXPECT_TRUE(loading->logined);
    // The token in the answer is split at the dot: "7" becomes the user id and "sekrit" the token.
    EXPECT_EQ(UserInfo::UserId(), "7");
    EXPECT_EQ(UserInfo::UserToken(), "sekrit");
    EXPECT_FALSE(manager->IsShowWindow("NetLoadingWindow"));

    // Everything was quick; the home window still waits for the full bar.
    ASSERT_LT(loading->curTime, 4.0F);
    ASSERT_TRUE(FramesUntil([&] { return loading->curTime >= 4.9F; }));
    EXPECT_FALSE(Home());
    ASSERT_TRUE(FramesUntil([&] { return Home(); }, 20));
    EXPECT_EQ(loading->progress->GetText(), "100%");
}

TEST_F(LoadingSignInTest, ALaterLaunchSignsInAndARetryAfterTheBarIsFullOpensTheHomeAtOnce) {
    // A stored token makes this a later launch. Received stays false here, and the sign-in still
    // goes out, so only registration waits for the report.
    UserInfo::SetUserToken("sekrit");
    UserInfo::SetTs(1'700'000'000'000);
    fake_.Answer("/tova/login", 500, "");
    manager->ShowWindow(LoadingWindow::Name);
    Frames(1);
    Deliver("/tova/login", 1);
    EXPECT_TRUE(manager->IsShowWindow(NetErrorWindow::Name));
    // Twenty characters reach just past the token to the first letter of the next member, which
    // leaves the changing time value out of the comparison.
    EXPECT_EQ(fake_.Seen("/tova/login")[0].substr(0, 20), R"({"Token":"sekrit","T)");

    Frames(320);
    EXPECT_TRUE(loading->loaded);
    EXPECT_FALSE(Home()) << "no way past the loading window without a sign-in";

    // The new answer must be in place before the click, because the retry sends its request at
    // once or on the next frames.
    fake_.Answer("/tova/login", 200, Answer(""));
    manager->GetWindow<NetErrorWindow>()->OnClickRetry();
    Deliver("/tova/login", 2);
    // The bar is already full, so the frames run inside Deliver are enough.
    EXPECT_TRUE(Home());
    EXPECT_EQ(loading->progress->GetText(), "100%");
    EXPECT_EQ(UserInfo::Strength, 5);
}

TEST_F(LoadingSignInTest, APlainRunSignsNobodyInAndPlaysInPlainMode) {
    ph::Settings s = ph::Settings::Current();
    s.serverKey = "";
    ph::Settings::SetCurrent(s);
    manager->ShowWindow(LoadingWindow::Name);
    const bool home = FramesUntil([&] { return Home(); }, 320);
    // On failure the three flags show which condition held the home window back.
    ASSERT_TRUE(home) << loading->loaded << loading->logined << loading->isLoadedAssetBundle;
    EXPECT_EQ(UserInfo::N1, 1);
    EXPECT_TRUE(fake_.Seen("/tova/login").empty());
    EXPECT_TRUE(fake_.Seen("/tova/register").empty());
}

}  // namespace
