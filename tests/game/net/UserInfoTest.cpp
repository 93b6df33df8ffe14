// The account record: the server-clock estimate, the registration token
// split, the sign-in answer's members and what a malformed answer leaves.
#include <gtest/gtest.h>

#include "game/net/UserInfo.h"
#include "tests/game/net/NetFixture.h"

namespace {

// Feeds hand-written server answers to the static UserInfo record and reads back what each one
// left there. An answer goes in through RegistSuccess or LoginSuccess, which fill the run-time
// fields and return a result, while the token is kept in a credential store and the coins in the
// persisted store. This state is static and shared by the tests, so each test counts on NetFixture
// for a clean start.
class UserInfoTest : public NetFixture {};

// A trailing underscore marks the full value beside the current one: 3 of 5 strength, 1000 of
// 60000 milliseconds.
constexpr const char* SignIn = R"({"Level":7,"Usd":1534,"Strength":3,"Strength_":5,
    "Milliseconds":1000,"Milliseconds_":60000,"DailyADStrength":4,"AdvStrength":2,"GCount":1,
    "Dayth":2,"Days":9,"LvRwd":{"Id":11,"This":7,"Type":2,"Amount":700,"Multiple":1,
    "Need":true,"Next":12},"N1":0,"NowTime":"2026-12-23 10:00:00","SId":5,"SThis":1,
    "SAmount":30,"SType":3,"SMultiple":2,"SIndex":4})";

TEST_F(UserInfoTest, TsIsZeroUntilAServerTimeIsStoredThenRunsOnTheLocalClock) {
    EXPECT_EQ(UserInfo::Ts(), 0);
    UserInfo::SetTs(1'700'000'000'000);
    const std::int64_t first = UserInfo::Ts();
    EXPECT_GE(first, 1'700'000'000'000);
    // Ts() runs on with the local clock after SetTs, so only a range can be checked; the minute
    // leaves room for a slow run.
    EXPECT_LT(first, 1'700'000'000'000 + 60'000);
    EXPECT_GE(UserInfo::Ts(), first);
    UserInfo::ResetRunTime();
    EXPECT_EQ(UserInfo::Ts(), 0);
}

TEST_F(UserInfoTest, ARegistrationTokenIsSplitAtItsFirstDotAndTheSecretIsSealed) {
    std::string answer = SignIn;
    // Position 1 is just behind the opening brace, so the token becomes the first member and the
    // JSON stays valid.
    answer.insert(1, R"("Token":"42.abc.def",)");
    ASSERT_TRUE(UserInfo::RegistSuccess(answer).Ok());
    EXPECT_EQ(UserInfo::UserId(), "42");
    EXPECT_EQ(UserInfo::UserToken(), "abc.def");
    // A later launch reads it back from the credential store, not the save.
    UserInfo::UseCredentialFolder(user_.Path() / "credentials");
    EXPECT_EQ(UserInfo::UserToken(), "abc.def");
    EXPECT_FALSE(PersistedStore::Current().HasKey("UserToken"));
}

TEST_F(UserInfoTest, TheSignInAnswerFillsEveryRunTimeValue) {
    ASSERT_TRUE(UserInfo::LoginSuccess(SignIn).Ok());
    EXPECT_EQ(UserInfo::CurLevel, 7);
    EXPECT_EQ(UserInfo::Usd, 1534);
    EXPECT_EQ(UserInfo::Strength, 3);
    EXPECT_EQ(UserInfo::MaxStrength, 5);
    EXPECT_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1000);
    EXPECT_EQ(UserInfo::RecoverStrengthMilliseconds, 60000);
    EXPECT_EQ(UserInfo::DailyADStrength, 4);
    EXPECT_EQ(UserInfo::AdvStrength, 2);
    EXPECT_EQ(UserInfo::GCount, 1);
    EXPECT_EQ(UserInfo::LoginDay, 2);
    EXPECT_EQ(UserInfo::TotalDay, 9);
    EXPECT_EQ(UserInfo::passRewardInfo, (PassRewardInfo{11, 7, 2, 700, 1, true, 12}));
    // The record holds the type before the amount, the answer the other way round: SType 3 is
    // third here, SAmount 30 fourth.
    EXPECT_EQ(UserInfo::wheelRewardInfo, (WheelRewardInfo{5, 1, 3, 30, 2, 4}));
    EXPECT_EQ(UserInfo::CurTime, (DateTime{2026, 12, 23, 10, 0, 0, 0}));
}

TEST_F(UserInfoTest, AnAnswerWithoutN1IsCashModeAndMalformedAnswersStoreNothing) {
    // Starts away from 0, so that the 0 checked below must come from the answer.
    UserInfo::N1 = 5;
    ASSERT_TRUE(UserInfo::LoginSuccess(R"({"Level":2,"NowTime":"2026-01-01 00:00:00"})").Ok());
    EXPECT_EQ(UserInfo::N1, 0);
    EXPECT_EQ(UserInfo::CurLevel, 2);

    // In turn: a string for a number, an unclosed object, an array at the top, a fraction, and
    // 2^32, which would wrap to 0 in 32 bits. The level stays at the 2 stored above.
    for (const char* bad : {R"({"Level":"3","NowTime":"2026-01-01"})", "{", "[1]",
                            R"({"Level":1.5,"NowTime":"2026-01-01"})",
                            R"({"Level":4294967296,"NowTime":"2026-01-01"})"}) {
        EXPECT_FALSE(UserInfo::LoginSuccess(bad).Ok()) << bad;
        EXPECT_EQ(UserInfo::CurLevel, 2) << bad;
    }
    // A registration answer without a "." stores no identity.
    EXPECT_FALSE(UserInfo::RegistSuccess(R"({"Token":"nodot","NowTime":"2026-01-01"})").Ok());
    EXPECT_EQ(UserInfo::UserId(), "");
    EXPECT_EQ(UserInfo::UserToken(), "");
}

TEST_F(UserInfoTest, PersistedValuesHaveTheirDefaults) {
    EXPECT_EQ(UserInfo::Coins(), 2000);
    EXPECT_FALSE(UserInfo::IsGuideWithDraw());
    EXPECT_FALSE(UserInfo::IsRated());
    EXPECT_EQ(UserInfo::EmailAccount(), "");
    UserInfo::SetCoins(2100);
    // The fallback here is 0, so 2100 can only come from the store itself.
    EXPECT_EQ(PersistedStore::Current().GetInt("Coins", 0), 2100);
}

}  // namespace
