#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "server/Economy.h"
#include "server/SqliteStore.h"
#include "tests/engine/net/TestPki.h"
#include "tests/server/ServerFixture.h"

namespace ph::server::test {
namespace {

using ::testing::HasSubstr;

Account NewAccount(const std::string& hash) {
    Account a;
    a.tokenHash = hash;
    a.createdMs = 1000;
    return a;
}

TEST(SqliteStoreTest, BalancesMoveOnlyWithTheirLedgerLines) {
    ph::test::TempFolder data("ph-store");
    auto store = SqliteStore::Open(data.Path()).Value();
    Account a = NewAccount("h1");
    Change start;
    Credit(a, start, Currency::Strength, 5, "start");
    const Account stored = store->CreateAccount(a, start).Value();

    // Balances changed behind the ledger's back, or taken below 0, are
    // refused and nothing is written.
    const std::string before = store->Dump().Value();
    struct Case {
        const char* name;
        Store::Changer change;
    };
    const Case cases[] = {
        {"cash without a line",
         [](Account& x) -> Result<Change> {
             x.usd += 2000;
             return Change{};
         }},
        {"a line without the cash",
         [](Account&) -> Result<Change> {
             Change c;
             c.ledger.push_back({Currency::Usd, 100, "gift"});
             return c;
         }},
        {"below zero",
         [](Account& x) -> Result<Change> {
             Change c;
             Credit(x, c, Currency::Usd, -1, "overdraft");
             return c;
         }},
        {"the changer refuses",
         [](Account& x) -> Result<Change> {
             Change c;
             Credit(x, c, Currency::Coins, 10, "coins");
             return ph::Fail("no");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(store->Update(stored.id, k.change).Ok());
        EXPECT_EQ(store->Dump().Value(), before);
    }
    EXPECT_FALSE(store->Update(stored.id + 100, cases[0].change).Ok()) << "no such account";

    auto paid = store->Update(stored.id, [](Account& x) -> Result<Change> {
        Change c;
        Credit(x, c, Currency::Usd, 700, "level 2");
        Credit(x, c, Currency::Coins, 20, "level 3");
        ++x.level;
        return c;
    });
    ASSERT_TRUE(paid.Ok()) << paid.Error();
    EXPECT_EQ(paid->usd, 700);
    EXPECT_EQ(store->LedgerSum(stored.id, Currency::Usd).Value(), 700);
    EXPECT_EQ(store->LedgerSum(stored.id, Currency::Coins).Value(), 20);
    EXPECT_EQ(store->LedgerSum(stored.id, Currency::Strength).Value(), 5);
    EXPECT_THAT(store->Dump().Value(), HasSubstr("level 2"));
}

TEST(SqliteStoreTest, AccountsSurviveAServerRestart) {
    ph::test::TempFolder data("ph-store");
    std::string secret;
    std::int64_t id = 0;
    {
        auto store = SqliteStore::Open(data.Path()).Value();
        Account a = NewAccount("hash-of-secret");
        Change c;
        Credit(a, c, Currency::Usd, 1999, "level 5");
        id = store->CreateAccount(a, c).Value().id;
    }
    auto reopened = SqliteStore::Open(data.Path());
    ASSERT_TRUE(reopened.Ok()) << reopened.Error();
    auto found = (*reopened)->FindByTokenHash("hash-of-secret").Value();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(found->usd, 1999);
    EXPECT_FALSE((*reopened)->FindByTokenHash("other").Value().has_value());
}

TEST(EconomyTest, TheNextCashLevelFollowsTheRulesInTheirOrder) {
    ServerSettings s;
    // Level 8 matches the coin rule first, so the cash rule's 8 pays coins.
    s.levelRewards = {{8, 0, 1, 50, 1}, {2, 3, 2, 500, 1}, {1, 1, 4, 1, 1}};
    Economy e(s);
    struct Case {
        std::int32_t level, type, amount, next;
    };
    const Case cases[] = {
        {1, 4, 1, 2},  {2, 2, 500, 2}, {3, 4, 1, 5},     {5, 2, 500, 5},
        {6, 4, 1, 11}, {8, 1, 50, 11}, {11, 2, 500, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const RewardRecord r = e.RewardFor(c.level);
        EXPECT_EQ(r.Id, c.level);
        EXPECT_EQ(r.This, c.level);
        EXPECT_EQ(r.Type, c.type);
        EXPECT_EQ(r.Amount, c.amount);
        EXPECT_EQ(r.Next, c.next);
    }
    ServerSettings none;
    EXPECT_EQ(Economy(none).RewardFor(3).Next, 0) << "no cash rule, no next cash level";
    EXPECT_EQ(Economy(none).RewardFor(3).Type, 0);
}

TEST(EconomyTest, StrengthRefillsOnePointPerPeriodUpToTheMaximum) {
    ServerSettings s;
    s.strength = {5, 60000, 1, 2, 3};
    Economy e(s);
    Account a;
    a.strength = 3;
    a.strengthAnchorMs = 0;
    Change c;
    e.Refill(a, c, 59999);
    EXPECT_EQ(a.strength, 3);
    EXPECT_EQ(e.LeftMilliseconds(a, 59999), 1);
    e.Refill(a, c, 60000);
    EXPECT_EQ(a.strength, 4);
    EXPECT_EQ(e.LeftMilliseconds(a, 60000), 60000);
    e.Refill(a, c, 10 * 60000);
    EXPECT_EQ(a.strength, 5);
    EXPECT_EQ(e.LeftMilliseconds(a, 10 * 60000), 0);
    std::int64_t sum = 0;
    for (const LedgerLine& line : c.ledger) sum += line.delta;
    EXPECT_EQ(sum, 2);
}

}  // namespace
}  // namespace ph::server::test
