// The withdrawal window's currency table and next-cash hint, and the e-mail
// check of its entry form.
#include <gtest/gtest.h>

#include <string>

#include "game/localisation/Language.h"
#include "game/net/UserInfo.h"
#include "game/screens/PaypelWindow.h"
#include "game/util/StringExtensions.h"

namespace {

// Checks static text functions against tables of inputs and expected results. CashText takes its
// amount and language as arguments and IsEmail its text, but NextCashText reads the shared
// UserInfo fields, so its test sets them before each call and resets them at the end.
TEST(WithdrawalTest, TheBalanceIsShownInTheCurrencyOfTheLanguage) {
    struct Case {
        Language language;
        int usd;
        const char* shown;
    };
    // Japanese shows the number as it is. Korean shows ten times a positive amount, but 0 and -3
    // unchanged. Russian takes three quarters, rounded down: 1534 gives 1150.5, so 1150, and 1
    // gives 0. The others divide by 100 and keep two decimals.
    const Case cases[] = {
        {Language::Japanese, 1534, "1534<size=80>円</size>"},
        {Language::Korean, 1534, "15340<size=80>원</size>"},
        {Language::Korean, 0, "0<size=80>원</size>"},
        {Language::Korean, -3, "-3<size=80>원</size>"},
        {Language::Russian, 1534, "<size=120>₽</size>1150"},
        {Language::Russian, 1, "<size=120>₽</size>0"},
        {Language::English, 1534, "15.34"},
        {Language::French, 1534, "15.34"},
        {Language::SimplifiedChinese, 2000, "20.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaypelWindow::CashText(c.usd, static_cast<int>(c.language)), c.shown)
            << static_cast<int>(c.language) << " " << c.usd;
}

TEST(WithdrawalTest, TheNextCashHintCountsLevelsToTheNextCashReward) {
    UserInfo::CurLevel = 9;
    UserInfo::passRewardInfo = {1, 10, 4, 2, 1, false, 12};
    // The current level counts too: 12 - 9 + 1 = 4.
    EXPECT_EQ(PaypelWindow::NextCashText(), "4");
    // Cash paid at the current level: 1, whatever Next says.
    UserInfo::passRewardInfo = {1, 9, 2, 700, 1, false, 30};
    EXPECT_EQ(PaypelWindow::NextCashText(), "1");
    // Same level, but type 4 is not cash, so Next decides again: 30 - 9 + 1 = 22.
    UserInfo::passRewardInfo = {1, 9, 4, 2, 1, false, 30};
    EXPECT_EQ(PaypelWindow::NextCashText(), "22");
    // There is no fixture to clean up, and the static values would reach later tests.
    UserInfo::ResetRunTime();
}

TEST(WithdrawalTest, IsEmailFindsAnAddressAnywhereInTheText) {
    for (const char* good : {"a@b.cd", "first.last-1_x@mail.example.com", "  me@host.io  ",
                             "write to me@host.io today", "x@y.z.abcdefg", "a@b-c.de"})
        EXPECT_TRUE(StringExtensions::IsEmail(good)) << good;
    for (const char* bad : {"", "plain", "a.b.cd", "a@bcd", "a@b.c", "@b.cd", "a@.cd", "a@b. cd"})
        EXPECT_FALSE(StringExtensions::IsEmail(bad)) << bad;
}

TEST(WithdrawalTest, IsEmailRefusesOverlongTextsAndNeverBacktracks) {
    // 249 letters and the 5 bytes of "@b.cd" make 254, exactly the cap; one more letter is
    // refused.
    std::string edge = std::string(249, 'a') + "@b.cd";
    ASSERT_EQ(edge.size(), StringExtensions::MaxEmailBytes);
    EXPECT_TRUE(StringExtensions::IsEmail(edge));
    EXPECT_FALSE(StringExtensions::IsEmail("a" + edge));
    // The kind of text that sends a backtracking engine into a deep search:
    // a long run that almost matches, searched inside the cap.
    std::string nearMiss;
    while (nearMiss.size() + 3 < StringExtensions::MaxEmailBytes) nearMiss += "a.-";
    // The run stops at 252 bytes, so with the "@" it is 253 and really gets searched.
    EXPECT_FALSE(StringExtensions::IsEmail(nearMiss + "@"));
    EXPECT_FALSE(StringExtensions::IsEmail(std::string(64 * 1024, 'a') + "@b.cd"));
}

}  // namespace
