// The wheel claim and the ad-unit lookup of the game-server client: against
// the real game server on loopback (what is paid, what the answer names next,
// what is refused and what that leaves) and a scripted one (the fields sent,
// the order of the answer handling, an answer that stops half-way).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/net/StrengthController.h"
#include "game/screens/NetErrorWindow.h"
#include "game/util/Dbg.h"
#include "server/Tokens.h"
#include "tests/game/net/NetFixture.h"
#include "tests/game/net/ScriptedServer.h"

namespace {

// The error lines the debug log wrote while it lived.
class ErrorLines {
public:
    // Keeps the level in force before raising it, so that the destructor can put it back. The
    // listener holds `this` and appends to `lines` for as long as it is registered.
    ErrorLines() : level_(Dbg::DebugLevel) {
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        id_ = ph::Log::AddListener([this](ph::LogSeverity severity, std::string_view line) {
            if (severity == ph::LogSeverity::Error) lines.emplace_back(line);
        });
    }
    // The listener has to go before the object does, because it writes into `lines` through
    // `this`.
    ~ErrorLines() {
        ph::Log::RemoveListener(id_);
        Dbg::DebugLevel = level_;
    }
    // A copy would hold the same listener id and remove it a second time, while the listener went
    // on filling the first object.
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    // Lines whose text after the "[time] " head starts with `text`.
    int Starting(const std::string& text) const {
        // In "[12.5] Network error!" the "] " is found at 5 and the comparison starts at 7. A line
        // without that head is not counted.
        int n = 0;
        for (const std::string& line : lines) {
            const auto head = line.find("] ");
            if (head != std::string::npos && line.compare(head + 2, text.size(), text) == 0) ++n;
        }
        return n;
    }
    std::vector<std::string> lines;

private:
    DEBUGLEVEL level_;
    int id_ = 0;
};

// Tests against the real server call StartServerWith first, then Register if they need an account,
// then Claim; the scripted ones call PointAt themselves and skip both. Each helper runs frames
// until its request has ended, so a test reads UserInfo and the server's store in a settled state.
class WheelAndAdUnitTest : public NetFixture {
protected:
    // Prizes in wheel order: strength, coins, cash.
    std::vector<ph::server::WheelSegment> wheel{{4, 3, 1}, {1, 50, 2}, {2, 25, 1}};

    void SetUp() override {
        // OnConfirm is static and outlives a test. Register and Claim both take a set one as a
        // failure, so a leftover would end their waits at once.
        NetFixture::SetUp();
        NetErrorWindow::OnConfirm = nullptr;
    }

    // The real server with this test's wheel, spins and ad units.
    void StartServerWith(std::int32_t dailySpins, std::vector<ph::server::AdUnit> adUnits = {}) {
        ph::server::ServerSettings settings = ServerSettings(0);
        // The server gets a copy of the same list that SegmentAt reads, so the prizes it names can
        // be checked by their index.
        settings.wheel = wheel;
        settings.dailySpins = dailySpins;
        settings.adUnits = std::move(adUnits);
        auto store = ph::server::SqliteStore::Open(data_.Path());
        // A failed ASSERT returns from this helper, which is why it has to return void; the later
        // steps, which need the store, are then skipped.
        ASSERT_TRUE(store.Ok()) << store.Error();
        auto server = ph::server::GameServer::Create(settings, std::move(store).Value());
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server).Value();
        auto started = server_->Start();
        ASSERT_TRUE(started.Ok()) << started.Error();
        // The address is built only after Start, from the port the running server reports.
        PointAt("https://127.0.0.1:" + std::to_string(server_->Port()));
    }

    // The boot's time request, then a registration.
    void Register() {
        bool timed = false;
        // The callback writes to locals by reference, so the function must not return before
        // RunUntil has seen the answer.
        NetManager::Instance()->GetServerTime([&](int status, const std::string& text) {
            ASSERT_EQ(status, 200);
            // The server answers in seconds and SetTs takes milliseconds: 1700000000 becomes
            // 1700000000000.
            UserInfo::SetTs(std::stoll(text) * 1000);
            timed = true;
        });
        ASSERT_TRUE(RunUntil([&] { return timed; }));
        int outcome = 0;
        NetManager::Instance()->Regist([&] { outcome = 1; }, [&] { outcome = 2; });
        // The error window ends the wait too, so a failed registration shows up as an outcome
        // other than 1 instead of running into the wait's limit.
        ASSERT_TRUE(RunUntil([&] { return outcome != 0 || NetErrorWindow::OnConfirm; }));
        ASSERT_EQ(outcome, 1);
    }

    // One claim to its end: 1 success, 2 failure (the retry is set).
    int Claim(std::optional<WheelRewardInfo>* seenBySuccess = nullptr) {
        int outcome = 0;
        // A refused claim leaves its retry here. Without the reset, the next claim would look
        // finished before its answer came.
        NetErrorWindow::OnConfirm = nullptr;
        NetManager::Instance()->ClaimWheelReward(
            [&] {
                outcome = 1;
                // Copies the record at the moment of the callback, so a test can tell whether the
                // new prize was already stored by then.
                if (seenBySuccess) *seenBySuccess = UserInfo::wheelRewardInfo;
            },
            [&] { outcome = 3; });
        EXPECT_TRUE(RunUntil([&] { return outcome != 0 || NetErrorWindow::OnConfirm; }));
        // The callback can run before the rest of the answer is handled; the extra frames let that
        // finish before the caller reads UserInfo.
        RunFrames(2);
        // Success wins over an open window. A wait that ran out, or the third callback without a
        // window, gives 0, which no test accepts.
        return outcome == 1 ? 1 : NetErrorWindow::OnConfirm ? 2 : 0;
    }

    ph::server::Account ServerAccount() {
        auto found =
            server_->GetStore().FindByTokenHash(ph::server::HashSecret(UserInfo::UserToken()));
        EXPECT_TRUE(found.Ok() && found->has_value());
        // The result can fail, and a good result can still hold no account; either way an empty
        // account is returned rather than dereferencing nothing.
        return found.Ok() && found->has_value() ? **found : ph::server::Account{};
    }

    // Each balance of the account equals the sum of its ledger lines.
    void ExpectLedgerAgrees(const ph::server::Account& a) {
        const std::pair<ph::server::Currency, std::int64_t> balances[] = {
            {ph::server::Currency::Usd, a.usd},
            {ph::server::Currency::Coins, a.coins},
            {ph::server::Currency::Strength, a.strength}};
        for (const auto& [currency, balance] : balances) {
            auto sum = server_->GetStore().LedgerSum(a.id, currency);
            ASSERT_TRUE(sum.Ok());
            EXPECT_EQ(*sum, balance) << ph::server::CurrencyName(currency);
        }
    }

    // The index may run past the wheel and wraps round: with three prizes, index 4 gives 4 % 3 =
    // 1, the coins. The wheel must not be empty.
    const ph::server::WheelSegment& SegmentAt(std::int32_t index) const {
        return wheel.at(static_cast<std::size_t>(index) % wheel.size());
    }
};

TEST_F(WheelAndAdUnitTest, EachClaimPaysThePendingPrizeAndTheAnswerNamesTheNextUntilSpinsRunOut) {
    StartServerWith(3);
    Register();
    // The sign-in names the first pending prize and the spins left today.
    WheelRewardInfo pending = UserInfo::wheelRewardInfo;
    EXPECT_EQ(pending.Id, 1);
    EXPECT_EQ(pending.Count, 3);
    EXPECT_EQ(pending.Type, SegmentAt(pending.Index).type);
    EXPECT_EQ(pending.Amount, SegmentAt(pending.Index).amount);

    for (int spin = 1; spin <= 3; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        const ph::server::Account before = ServerAccount();
        std::optional<WheelRewardInfo> seen;
        ASSERT_EQ(Claim(&seen), 1);
        // The success callback runs before the answer replaces the prize.
        EXPECT_EQ(seen, pending);

        const ph::server::Account after = ServerAccount();
        const std::int64_t paid = pending.Amount;
        // The type picks the one balance that grows: 4 strength, 1 coins, 2 cash. The other two
        // lines add 0 and so check that nothing else was paid.
        EXPECT_EQ(after.strength, before.strength + (pending.Type == 4 ? paid : 0));
        EXPECT_EQ(after.coins, before.coins + (pending.Type == 1 ? paid : 0));
        EXPECT_EQ(after.usd, before.usd + (pending.Type == 2 ? paid : 0));
        ExpectLedgerAgrees(after);

        const WheelRewardInfo& next = UserInfo::wheelRewardInfo;
        EXPECT_EQ(next.Id, pending.Id + 1);
        // Spins 1, 2 and 3 leave 2, 1 and 0. Even at 0 the answer names a next prize, which the
        // refused claim below must leave alone.
        EXPECT_EQ(next.Count, 3 - spin) << "spins left today";
        EXPECT_EQ(next.Type, SegmentAt(next.Index).type);
        EXPECT_EQ(next.Amount, SegmentAt(next.Index).amount);
        EXPECT_EQ(next.Multiple, SegmentAt(next.Index).multiple);
        // The client takes its strength from the answer, so it has to agree with the balance on
        // the server after the payment.
        EXPECT_EQ(UserInfo::Strength, after.strength);
        // `next` refers to the static record, so its values have to be copied before the next
        // claim replaces them.
        pending = next;
    }

    // No spin left: the error window with the claim's retry, nothing paid,
    // nothing of the pending prize changed.
    const auto dump = server_->GetStore().Dump();
    const std::int32_t strength = UserInfo::Strength;
    ASSERT_EQ(Claim(), 2);
    EXPECT_EQ(UserInfo::wheelRewardInfo, pending);
    EXPECT_EQ(UserInfo::Strength, strength);
    EXPECT_EQ(server_->GetStore().Dump().Value(), dump.Value());
}

TEST_F(WheelAndAdUnitTest, AClaimOfAPrizeThatIsNotPendingIsRefusedAndChangesNothing) {
    StartServerWith(3);
    Register();
    const WheelRewardInfo pending = UserInfo::wheelRewardInfo;
    // A new account's pending id is 1, so these are 2, 0 and 0: one ahead, one behind and the
    // fixed zero.
    for (const std::int32_t wrongId : {pending.Id + 1, pending.Id - 1, 0}) {
        SCOPED_TRACE("RewardId " + std::to_string(wrongId));
        UserInfo::wheelRewardInfo.Id = wrongId;
        const auto dump = server_->GetStore().Dump();
        ASSERT_EQ(Claim(), 2);
        // The client's record is not corrected by a refusal; it keeps even the wrong id.
        EXPECT_EQ(UserInfo::wheelRewardInfo.Id, wrongId);
        EXPECT_EQ(server_->GetStore().Dump().Value(), dump.Value());
    }
    // The pending one still pays.
    UserInfo::wheelRewardInfo = pending;
    EXPECT_EQ(Claim(), 1);
    EXPECT_EQ(UserInfo::wheelRewardInfo.Id, pending.Id + 1);
}

TEST_F(WheelAndAdUnitTest, AClaimSendsTokenTsAndRewardIdAndReadsTheAnswerUpToAMissingMember) {
    ScriptedServer fake(pki_);
    PointAt(fake.BaseUrl());
    UserInfo::SetUserToken("secret");
    // The fields are Id, Count, Type, Amount, Multiple and Index. The answer's "This" fills Count,
    // which goes from 3 to 2 below.
    UserInfo::wheelRewardInfo = {4, 3, 2, 25, 1, 2};
    UserInfo::Strength = 1;
    UserInfo::MaxStrength = 5;
    fake.Answer("/tova/spin", 200,
                R"({"Id":5,"This":2,"Type":1,"Amount":40,"Multiple":2,"Index":7,)"
                R"("Strength":6,"Milliseconds":1200})");
    std::optional<WheelRewardInfo> seen;
    ASSERT_EQ(Claim(&seen), 1);
    // The body is compared as text, so the order of the members counts as well. Ts is 0 because no
    // server time was stored in this test.
    EXPECT_EQ(fake.Seen("/tova/spin").at(0), R"({"Token":"secret","Ts":0,"RewardId":4})");
    EXPECT_EQ(seen, (WheelRewardInfo{4, 3, 2, 25, 1, 2}));
    EXPECT_EQ(UserInfo::wheelRewardInfo, (WheelRewardInfo{5, 2, 1, 40, 2, 7}));
    EXPECT_EQ(UserInfo::Strength, 6);
    // Only an upper bound, since Claim runs further frames after the answer.
    EXPECT_LE(UserInfo::LeftRecoverStrengthMilliseconds, 1200);

    // "Index" missing: the success callback has run and the members before
    // it are stored; "Index" and "Strength" keep their values.
    fake.Answer("/tova/spin", 200,
                R"({"Id":6,"This":1,"Type":4,"Amount":1,"Multiple":1,"Strength":9,)"
                R"("Milliseconds":5})");
    seen.reset();
    ASSERT_EQ(Claim(&seen), 1);
    EXPECT_EQ(fake.Seen("/tova/spin").at(1), R"({"Token":"secret","Ts":0,"RewardId":5})");
    // Reading stops at the missing "Index", which keeps the 7 of the first answer. "Strength" is
    // read after it, so the 9 is present but never stored.
    EXPECT_EQ(UserInfo::wheelRewardInfo, (WheelRewardInfo{6, 1, 4, 1, 1, 7}));
    EXPECT_EQ(UserInfo::Strength, 6);

    // A refusal logs "Network error!" and opens the error window.
    ErrorLines log;
    fake.Answer("/tova/spin", 409, R"({"error":"no spins left today"})");
    ASSERT_EQ(Claim(), 2);
    EXPECT_EQ(log.Starting("Network error!"), 1);
    EXPECT_EQ(UserInfo::wheelRewardInfo, (WheelRewardInfo{6, 1, 4, 1, 1, 7}));
}

struct AdUnitCase {
    const char* name;
    const char* adId;
    const char* slotId;
    const char* unitId;  // null: no unit, the lookup fails
};

TEST_F(WheelAndAdUnitTest, AnAdUnitIsLookedUpByThePackageAndSlotAndItsWholeAnswerGoesToTheCaller) {
    // The test's package is "com.pairheap.test" (NetFixture::PointAt).
    StartServerWith(3, {{"com.pairheap.test", "home", "unit-home", "native"},
                        {"com.pairheap.test", "result", "unit-result", "native"},
                        {"com.other.app", "shop", "unit-other", "native"}});
    // The "shop" slot exists, but under another package, so both parts of the key must match. In
    // the second row an unescaped "&" would start a new field and a "+" would arrive as a space.
    const AdUnitCase cases[] = {
        {"a unit of this package", "ad-1", "home", "unit-home"},
        {"form-encoded characters arrive whole", "a&b=c d+é", "result", "unit-result"},
        {"another package's slot", "ad-2", "shop", nullptr},
        {"no such slot", "ad-3", "nowhere", nullptr},
        {"an empty slot", "", "", nullptr},
    };
    for (const AdUnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case, so the counts below start from zero.
        ErrorLines log;
        std::optional<std::string> answer;
        // Counted rather than flagged, so that a second call in the extra frames would show.
        int errors = 0;
        NetManager::Instance()->RequestNativeAdUnit([&](const std::string& text) { answer = text; },
                                                    [&] { ++errors; }, c.adId, c.slotId);
        ASSERT_TRUE(RunUntil([&] { return answer.has_value() || errors > 0; }));
        RunFrames(2);
        EXPECT_FALSE(NetErrorWindow::OnConfirm) << "no window, no retry";
        if (c.unitId) {
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(errors, 0);
            // With exceptions turned off, broken JSON gives a value that is not an object and
            // fails the next check instead of throwing.
            const auto json = nlohmann::json::parse(*answer, nullptr, false);
            ASSERT_TRUE(json.is_object()) << *answer;
            EXPECT_EQ(json.value("UnitId", ""), c.unitId);
            EXPECT_EQ(json.value("AdId", ""), c.adId);
            EXPECT_EQ(json.value("SlotId", ""), c.slotId);
            EXPECT_EQ(json.value("App", ""), "com.pairheap.test");
            EXPECT_TRUE(log.lines.empty());
        } else {
            EXPECT_FALSE(answer.has_value());
            EXPECT_EQ(errors, 1);
            // The longer text is logged when the server did answer, with a refusal; without a
            // response only the short one appears.
            EXPECT_EQ(log.Starting("Network error! message is : "), 1);
        }
    }
}

TEST_F(WheelAndAdUnitTest, AnAdUnitLookupWithNoServerCallsTheErrorCallbackOnceOrNothing) {
    // NetFixture points at https://127.0.0.1:1, where nothing listens.
    ErrorLines log;
    int errors = 0;
    bool answered = false;
    NetManager::Instance()->RequestNativeAdUnit([&](const std::string&) { answered = true; },
                                                [&] { ++errors; }, "ad", "home");
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    RunFrames(2);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(answered);
    EXPECT_EQ(log.Starting("Network error!"), 1);
    // Both counts look at the same line: it starts with the short text, but does not go on with a
    // message.
    EXPECT_EQ(log.Starting("Network error! message is"), 0) << "no response, no status message";

    // Callbacks given as none are skipped.
    NetManager::Instance()->RequestNativeAdUnit(nullptr, nullptr, "ad", "home");
    // With no callbacks there is nothing to set a flag, so the wait watches the client's pending
    // requests instead.
    ASSERT_TRUE(RunUntil([] { return ph::HttpClient::PendingCount() == 0; }));
    RunFrames(2);
    // The same collector is still listening: one line from the first lookup and one from this.
    EXPECT_EQ(log.Starting("Network error!"), 2);
    EXPECT_FALSE(NetErrorWindow::OnConfirm);
}

}  // namespace
