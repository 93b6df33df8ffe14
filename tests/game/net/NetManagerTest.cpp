// The game-server client against a scripted HTTPS server on loopback: the
// fields each call sends, the order of the answer handling, the error
// window's retry and what a malformed answer leaves.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/net/StrengthController.h"
#include "game/screens/NetErrorWindow.h"
#include "tests/game/net/NetFixture.h"
#include "tests/game/net/ScriptedServer.h"

namespace {

// Checks NetManager call by call: the exact body sent, then what the answer changes in UserInfo
// and in which order relative to the callback. A test scripts an answer, makes the call, and uses
// Settle to run frames until it has been handled. Request counts and indices add up over a whole
// test, because the scripted server keeps every body it receives. SetUp stores a token directly,
// so no registration is needed, and clears the static OnConfirm so that a set one means a failure
// in this test.
class NetManagerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        PointAt(fake_.BaseUrl());
        net_ = NetManager::Instance();
        UserInfo::SetUserToken("secret");
        NetErrorWindow::OnConfirm = nullptr;
    }

    // Runs frames until the scripted server has seen `count` requests on `path`
    // and the answer has been handled.
    void Settle(const std::string& path, std::size_t count = 1) {
        // Reaching the server is only half of an exchange, as the body is recorded before the
        // answer goes back. The pending count then covers the way back, and the extra frames let
        // the callbacks run.
        ASSERT_TRUE(RunUntil([&] { return fake_.Seen(path).size() >= count; }));
        ASSERT_TRUE(RunUntil([] { return ph::HttpClient::PendingCount() == 0; }));
        RunFrames(3);
    }

    // The result is a plain json object, which sorts its members, so checks of member order
    // compare the raw text from Seen instead. An index with no request throws.
    nlohmann::json Sent(const std::string& path, std::size_t i = 0) {
        return nlohmann::ordered_json::parse(fake_.Seen(path).at(i));
    }

    ScriptedServer fake_{pki_};
    NetManager* net_ = nullptr;
};

TEST_F(NetManagerTest, BeforeTheTimeServerAnswersEveryRequestCarriesTsZero) {
    // Failing answers keep the success handling from changing UserInfo, so only the requests
    // matter here.
    fake_.Answer("/tova/login", 500, "");
    fake_.Answer("/tova/gonext", 500, "");
    net_->Login(nullptr, nullptr);
    net_->CostStrength(nullptr, nullptr);
    Settle("/tova/login");
    Settle("/tova/gonext");
    EXPECT_EQ(fake_.Seen("/tova/login")[0], R"({"Token":"secret","Ts":0})");
    // The id differs from start to start, so its form is checked first and the expected body is
    // then built around it.
    const std::string startId = Sent("/tova/gonext")["StartId"];
    EXPECT_EQ(startId.size(), 32U);
    EXPECT_EQ(startId.find_first_not_of("0123456789abcdef"), std::string::npos) << startId;
    EXPECT_EQ(fake_.Seen("/tova/gonext")[0],
              R"({"Token":"secret","Ts":0,"RewardId":0,"StartId":")" + startId + "\"}");

    UserInfo::SetTs(1'700'000'000'000);
    net_->Login(nullptr, nullptr);
    Settle("/tova/login", 2);
    // The time sent may have moved on since SetTs, so only a lower bound holds.
    EXPECT_GE(Sent("/tova/login", 1)["Ts"].get<std::int64_t>(), 1'700'000'000'000);
}

// One row of the reward table. Every row starts from strength 3, 1000 cents, 2000 coins and a
// pending reward of 700 for level 5, and the last three numbers are the totals afterwards.
struct PassCase {
    const char* name;
    std::int32_t mission;
    std::int32_t type;
    std::int32_t strength, usd, coins;  // after the answer
};

TEST_F(NetManagerTest, PassMissionCreditsOnlyThePendingRewardOfThatLevelAndThenReplacesIt) {
    // The type picks the balance: 2 adds to cash (1000 + 700 = 1700), 4 to strength (3 + 700 =
    // 703), 1 to coins (2000 + 700 = 2700). In the last row the mission is 4 while the reward
    // belongs to level 5, so nothing is added.
    const PassCase cases[] = {
        {"cash", 5, 2, 3, 1700, 2000},
        {"strength", 5, 4, 703, 1000, 2000},
        {"coins", 5, 1, 3, 1000, 2700},
        {"type 3 is never credited", 5, 3, 3, 1000, 2000},
        {"another mission", 4, 2, 3, 1000, 2000},
    };
    fake_.Answer("/tova/reward", 200,
                 R"({"Rwd":{"Id":12,"This":6,"Type":4,"Amount":1,"Multiple":2,"Next":9}})");
    std::size_t sent = 0;
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::Strength = 3;
        UserInfo::Usd = 1000;
        UserInfo::SetCoins(2000);
        UserInfo::CurLevel = 5;
        // Set afresh for each row, since the previous answer replaced it. The multiple of 3 is
        // only reported to the server; the amount is credited as it stands, 700 and not 2100.
        UserInfo::passRewardInfo = {11, 5, c.type, 700, 3, false, 8};
        std::optional<PassRewardInfo> seenBySuccess;
        // Copies the reward from inside the callback, because by the time Settle returns the
        // answer has overwritten it.
        net_->PassMission([&] { seenBySuccess = UserInfo::passRewardInfo; }, nullptr, c.mission);
        Settle("/tova/reward", ++sent);
        // The member is spelled "Mutiple" on the wire, so client and server must both keep that
        // spelling.
        EXPECT_EQ(fake_.Seen("/tova/reward")[sent - 1],
                  R"({"Token":"secret","Ts":0,"RewardId":11,"Mutiple":3})");
        EXPECT_EQ(UserInfo::Strength, c.strength);
        EXPECT_EQ(UserInfo::Usd, c.usd);
        EXPECT_EQ(UserInfo::Coins(), c.coins);
        // The level moves on in every row, even where nothing was credited.
        EXPECT_EQ(UserInfo::CurLevel, 6);
        ASSERT_TRUE(seenBySuccess.has_value());
        EXPECT_EQ(seenBySuccess->Id, 11) << "the success callback sees the reward just paid";
        EXPECT_EQ(UserInfo::passRewardInfo, (PassRewardInfo{12, 6, 4, 1, 2, false, 9}));
    }
}

TEST_F(NetManagerTest, AFailedWindowedCallLeavesItsErrorCallbackAsTheRetry) {
    fake_.Answer("/tova/gonext", 503, "");
    int errors = 0;
    bool succeeded = false;
    UserInfo::Strength = 4;
    net_->CostStrength([&] { succeeded = true; }, [&] { ++errors; });
    Settle("/tova/gonext");
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(UserInfo::Strength, 4);
    ASSERT_TRUE(NetErrorWindow::OnConfirm);
    EXPECT_EQ(errors, 0);
    // Stands in for the player's click on retry: only now does the error callback run.
    NetErrorWindow::OnConfirm();
    EXPECT_EQ(errors, 1);

    // The start keeps its name until it is answered, so the server can tell
    // the retry of a lost answer from a new game; the next start is new.
    net_->CostStrength(nullptr, nullptr);
    Settle("/tova/gonext", 2);
    fake_.Answer("/tova/gonext", 200, R"({"Strength":3,"Milliseconds":1000})");
    net_->CostStrength([&] { succeeded = true; }, nullptr);
    Settle("/tova/gonext", 3);
    EXPECT_TRUE(succeeded);
    net_->CostStrength(nullptr, nullptr);
    Settle("/tova/gonext", 4);
    // Requests 0 and 1 were answered with 503 and request 2 with success, so these three share one
    // id. Request 3 comes after the answered start and gets its own.
    const std::string first = Sent("/tova/gonext", 0)["StartId"];
    EXPECT_EQ(Sent("/tova/gonext", 1)["StartId"], first);
    EXPECT_EQ(Sent("/tova/gonext", 2)["StartId"], first);
    EXPECT_NE(Sent("/tova/gonext", 3)["StartId"], first);
}

TEST_F(NetManagerTest, AMalformedAnswerStopsItsHandlingAtTheFailingRead) {
    UserInfo::Strength = 1;
    UserInfo::LeftRecoverStrengthMilliseconds = 5;
    bool succeeded = false;
    // Strength is read and stored first, then the text in Milliseconds fails to read as a number.
    // The handling ends there, so the old countdown of 5 stays and the success callback is not
    // run.
    fake_.Answer("/tova/gonext", 200, R"({"Strength":3,"Milliseconds":"soon"})");
    net_->CostStrength([&] { succeeded = true; }, nullptr);
    Settle("/tova/gonext");
    EXPECT_EQ(UserInfo::Strength, 3) << "read before the failing member";
    EXPECT_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 5);
    EXPECT_FALSE(succeeded);

    for (const char* body : {"not json", "[]", R"({"Usd":1})"}) {
        fake_.Answer("/tova/gonext", 200, body);
        net_->CostStrength([&] { succeeded = true; }, nullptr);
    }
    // Four counts the first malformed answer and the three requests from the loop.
    Settle("/tova/gonext", 4);
    EXPECT_FALSE(succeeded);

    fake_.Answer("/tova/login", 200, R"({"Level":"x"})");
    net_->Login([&] { succeeded = true; }, nullptr);
    Settle("/tova/login");
    EXPECT_FALSE(succeeded);
}

TEST_F(NetManagerTest, WithdrawalsAlwaysSendAccountComAndStoreTheAnswerAfterTheCallback) {
    fake_.Answer("/tova/goods/20", 200, R"({"Usd":100,"GCount":3})");
    UserInfo::Usd = 2100;
    UserInfo::GCount = 2;
    // Empty until the callback runs, so a callback that never came cannot pass for one that saw a
    // value.
    std::optional<std::int32_t> usdSeenByCallback;
    net_->WithDraw([&] { usdSeenByCallback = UserInfo::Usd; }, nullptr, "acct", "a@b.cd", "",
                   std::string());
    Settle("/tova/goods/20");
    EXPECT_EQ(fake_.Seen("/tova/goods/20")[0],
              R"({"Token":"secret","Ts":0,"GCount":2,"Account":"acct","AccountName":"",)"
              R"("Email":"a@b.cd","AccountCom":""})");
    // The callback still sees the old 2100; the 100 from the answer is stored after it returns.
    EXPECT_EQ(usdSeenByCallback, 2100);
    EXPECT_EQ(UserInfo::Usd, 100);
    EXPECT_EQ(UserInfo::GCount, 3);

    // An empty string is sent as an empty member, while nullopt leaves the member out altogether.
    net_->WithDraw(nullptr, nullptr, "acct", "a@b.cd", "Kim", std::nullopt);
    Settle("/tova/goods/20", 2);
    EXPECT_FALSE(Sent("/tova/goods/20", 1).contains("AccountCom"));
}

TEST_F(NetManagerTest, QuietCallsShowNoRetryAndTheRefillAnswerRestartsTheCountdown) {
    fake_.Answer("/tova/strength", 500, "");
    net_->QueryStrength();
    net_->InterstitialCompleted();
    Settle("/tova/strength");
    // No answer is scripted for this path, so the server gives 404 and both quiet calls fail.
    Settle("/tova/adi");
    EXPECT_FALSE(NetErrorWindow::OnConfirm);

    fake_.Answer("/tova/strength/adv", 200,
                 R"({"Strength":2,"Milliseconds":30000,"DailyADStrength":3})");
    // The countdown only starts below the maximum; the answer's strength of 2 against 5 makes room
    // for it.
    UserInfo::MaxStrength = 5;
    UserInfo::DailyADStrength = 4;
    net_->WatchVideoAddStrength(nullptr, nullptr);
    Settle("/tova/strength/adv");
    // Avth carries the DailyADStrength held before the answer, 4, which the answer then lowers to
    // 3.
    EXPECT_EQ(Sent("/tova/strength/adv")["Avth"], 4);
    EXPECT_EQ(UserInfo::Strength, 2);
    EXPECT_EQ(UserInfo::DailyADStrength, 3);
    EXPECT_TRUE(StrengthController::Instance()->addStrengthCo.has_value());
    // The countdown started from 30000 and has already lost the frames that Settle ran.
    EXPECT_LT(UserInfo::LeftRecoverStrengthMilliseconds, 30000);
}

TEST_F(NetManagerTest, AFailedServerTimeIsReportedOnlyAfterAGrowingPause) {
    fake_.Answer("/ctime", 500, "");
    int answers = 0;
    int lastStatus = 0;
    net_->GetServerTime([&](int status, const std::string&) {
        ++answers;
        lastStatus = status;
    });
    Settle("/ctime");
    EXPECT_EQ(answers, 0) << "the failure waits before it is reported";
    EXPECT_FLOAT_EQ(net_->ServerTimeBackoff(), 0.25F);
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
    EXPECT_EQ(lastStatus, 500);

    net_->GetServerTime([&](int, const std::string&) { ++answers; });
    Settle("/ctime", 2);
    // A second failure in a row doubles the pause from 0.25 to 0.5.
    EXPECT_FLOAT_EQ(net_->ServerTimeBackoff(), 0.5F);
    ASSERT_TRUE(RunUntil([&] { return answers == 2; }));

    fake_.Answer("/ctime", 200, "1700000000");
    std::string text;
    net_->GetServerTime([&](int, const std::string& t) { text = t; });
    Settle("/ctime", 3);
    // A success is passed on without a pause and sets the backoff to zero, so a later failure
    // would not inherit the long wait.
    EXPECT_EQ(text, "1700000000");
    EXPECT_EQ(net_->ServerTimeBackoff(), 0);
    EXPECT_EQ(fake_.Seen("/ctime")[2], "") << "the time request has no body";
}

}  // namespace
