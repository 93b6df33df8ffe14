/*
 * Feeds JSON answers to the readers of HttpInfo and checks the records that come back. Each read
 * gives a result that is either a filled record or an error text, so the tests look at Ok() before
 * they touch a member. Together they fix the contract: absent members keep their defaults, unknown
 * members are skipped, and a single member of the wrong type or range fails the whole read. There
 * is no shared state, so the tests can run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/net/HttpInfo.h"

namespace {

using ::testing::HasSubstr;

// Strength and Strength_, and likewise Milliseconds and Milliseconds_, differ only by the
// underscore and so carry different values (3 and 5, 1000 and 60000), which exposes a mix-up.
// "Unknown" has no member to go to and must not fail the read.
constexpr const char* FullLogin = R"({
  "Level": 7, "Usd": 1534, "Strength": 3, "Strength_": 5,
  "Milliseconds": 1000, "Milliseconds_": 60000, "DailyADStrength": 4, "AdvStrength": 2,
  "GCount": 1, "Dayth": 2, "Days": 3,
  "LvRwd": {"Id": 7, "This": 7, "Type": 2, "Amount": 150, "Multiple": 1, "Need": true, "Next": 9},
  "N1": 1, "NowTime": "2026-12-23 08:00:00",
  "SId": 11, "SThis": 1, "SAmount": 50, "SType": 1, "SMultiple": 2, "SIndex": 5,
  "Unknown": "ignored"
})";

TEST(HttpInfoTest, SignInAnswerFillsEveryMember) {
    auto info = HttpInfo::ReadLoginInfo(FullLogin);
    ASSERT_TRUE(info.Ok()) << info.Error();
    EXPECT_EQ(info->Level, 7);
    EXPECT_EQ(info->Usd, 1534);
    EXPECT_EQ(info->Strength, 3);
    EXPECT_EQ(info->Strength_, 5);
    EXPECT_EQ(info->Milliseconds, 1000);
    EXPECT_EQ(info->Milliseconds_, 60000);
    EXPECT_EQ(info->DailyADStrength, 4);
    EXPECT_EQ(info->AdvStrength, 2);
    EXPECT_EQ(info->GCount, 1);
    EXPECT_EQ(info->Dayth, 2);
    EXPECT_EQ(info->Days, 3);
    // The braces follow the order Id, This, Type, Amount, Multiple, Need, Next, so reordering the
    // record's members would break this line.
    EXPECT_EQ(info->LvRwd, (PassRewardInfo{7, 7, 2, 150, 1, true, 9}));
    EXPECT_EQ(info->N1, 1);
    EXPECT_EQ(info->NowTime, "2026-12-23 08:00:00");
    EXPECT_EQ(info->SId, 11);
    EXPECT_EQ(info->SThis, 1);
    EXPECT_EQ(info->SAmount, 50);
    EXPECT_EQ(info->SType, 1);
    EXPECT_EQ(info->SMultiple, 2);
    EXPECT_EQ(info->SIndex, 5);
}

TEST(HttpInfoTest, MissingMembersKeepTheirDefaultsSoNoModeMeansCashMode) {
    auto info = HttpInfo::ReadLoginInfo(R"({"Level": 3, "NowTime": "2026-01-01 00:00:00"})");
    ASSERT_TRUE(info.Ok());
    EXPECT_EQ(info->Level, 3);
    EXPECT_EQ(info->N1, 0);
    EXPECT_EQ(info->LvRwd, PassRewardInfo{});
    EXPECT_EQ(info->Usd, 0);

    auto empty = HttpInfo::ReadLoginInfo("{}");
    ASSERT_TRUE(empty.Ok());
    EXPECT_EQ(*empty, HttpInfo::LoginInfo{});
}

TEST(HttpInfoTest, RegistrationAnswerCarriesTheTokenAsSent) {
    auto info = HttpInfo::ReadRegisterInfo(R"({"Level": 1, "Token": "42.ab.cd", "N1": 0})");
    ASSERT_TRUE(info.Ok());
    EXPECT_EQ(info->Token, "42.ab.cd");
    EXPECT_EQ(info->Level, 1);
}

// Each error must contain the text in `why`, so a failed read has to name the member at fault,
// with the outer record in front when it is nested, as in LvRwd.
TEST(HttpInfoTest, AnswersThatBreakTheRulesFailTheWholeRead) {
    struct Case {
        const char* json;
        const char* why;
    };
    // No value is converted to fit: "7" is not a number, 1 is not a bool, and 1.5 is not rounded.
    // 2147483648 and -2147483649 each lie one step outside a signed 32-bit integer.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"Level\": 1", "not JSON"},
        {"[1, 2]", "not an object"},
        {R"({"Level": "7"})", "\"Level\""},
        {R"({"Usd": 1.5})", "\"Usd\""},
        {R"({"Usd": 2147483648})", "\"Usd\""},
        {R"({"Usd": -2147483649})", "\"Usd\""},
        {R"({"LvRwd": 3})", "\"LvRwd\""},
        {R"({"LvRwd": {"Need": 1}})", "LvRwd: member \"Need\""},
        {R"({"NowTime": 5})", "\"NowTime\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto info = HttpInfo::ReadLoginInfo(c.json);
        ASSERT_FALSE(info.Ok());
        EXPECT_THAT(info.Error(), HasSubstr(c.why));
    }
    // The counterpart to the refused cases: both 32-bit limits are still accepted, and 4.0 reads
    // as 4 because it has no fraction to lose.
    auto edge =
        HttpInfo::ReadLoginInfo(R"({"Usd": 2147483647, "Level": -2147483648, "GCount": 4.0})");
    ASSERT_TRUE(edge.Ok()) << edge.Error();
    EXPECT_EQ(edge->Usd, 2147483647);
    EXPECT_EQ(edge->GCount, 4);
}

TEST(HttpInfoTest, StrengthAndRewardRecords) {
    auto cost = HttpInfo::ReadCostStrengthInfo(R"({"Strength": 4, "Seconds": 30})");
    ASSERT_TRUE(cost.Ok());
    EXPECT_EQ(cost->Strength, 4);
    EXPECT_EQ(cost->Seconds, 30);
    auto strength =
        HttpInfo::ReadStrengthInfo(R"({"Strength": 4, "Seconds": 30, "DailyADStrength": 2})");
    ASSERT_TRUE(strength.Ok());
    EXPECT_EQ(strength->DailyADStrength, 2);
    auto reward = HttpInfo::ReadPassRewardInfo(R"({"Id": 9, "This": 9, "Type": 3, "Amount": 1})");
    ASSERT_TRUE(reward.Ok());
    EXPECT_EQ(reward->Type, 3);
    WheelRewardInfo wheel{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(wheel.Clone(), wheel);
}

}  // namespace
