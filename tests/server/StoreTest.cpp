#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SqliteDatabase.h"
#include "server/Economy.h"
#include "server/PgStore.h"
#include "server/SqliteStore.h"
#include "tests/engine/net/TestPki.h"
#include "tests/server/ServerFixture.h"

namespace ph::server::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

Account NewAccount(const std::string& hash) {
    Account a;
    a.tokenHash = hash;
    a.createdMs = 1000;
    return a;
}

template <typename T>
T Must(Result<T> r) {
    if (!r) throw std::runtime_error(r.Error());
    return std::move(r).Value();
}

// Each case runs on a store of the parameter's kind; Open() again gives a
// second handle on the same data, as a restarted or second server would.
class StoreTest : public StoreSuite {
protected:
    std::unique_ptr<Store> Open() {
        if (GetParam() == StoreKind::Sqlite) return Must(SqliteStore::Open(data_.Path()));
        if (database_.empty()) database_ = PgCluster::Shared().NewDatabase();
        return Must(PgStore::Open(database_, 8));
    }

    // An account with `strength` points and their ledger line.
    static Account Stored(Store& store, const std::string& hash, std::int64_t strength = 5) {
        Account a = NewAccount(hash);
        Change start;
        Credit(a, start, Currency::Strength, strength, "start");
        return Must(store.CreateAccount(a, start));
    }

    ph::test::TempFolder data_{"ph-store"};
    std::string database_;
};
PH_ON_EVERY_STORE(StoreTest);

TEST_P(StoreTest, BalancesMoveOnlyWithTheirLedgerLines) {
    auto store = Open();
    const Account stored = Stored(*store, "token-hash-one");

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
    // A token hash twice; the refusal does not quote the stored row.
    auto twice = store->CreateAccount(NewAccount("token-hash-one"), Change{});
    ASSERT_FALSE(twice.Ok());
    EXPECT_THAT(twice.Error(), Not(HasSubstr("token-hash-one")));
    EXPECT_EQ(store->Dump().Value(), before);

    // A changer that throws leaves nothing behind, and the store goes on.
    EXPECT_THROW((void)store->Update(stored.id,
                                     [](Account& x) -> Result<Change> {
                                         Change c;
                                         Credit(x, c, Currency::Usd, 5, "thrown away");
                                         throw std::runtime_error("changer fault");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(store->Dump().Value(), before);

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

TEST_P(StoreTest, AccountsSurviveAServerRestart) {
    std::int64_t id = 0;
    {
        auto store = Open();
        Account a = NewAccount("hash-of-secret");
        a.country = "KR";
        Change c;
        Credit(a, c, Currency::Usd, 1999, "level 5");
        id = Must(store->CreateAccount(a, c)).id;
    }
    auto reopened = Open();
    auto found = reopened->FindByTokenHash("hash-of-secret").Value();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(found->usd, 1999);
    EXPECT_EQ(found->country, "KR");
    EXPECT_EQ(found->createdMs, 1000);
    EXPECT_FALSE(reopened->FindByTokenHash("other").Value().has_value());
}

// The notes of seen envelopes are shared by every handle on the data (a
// second server, a restarted one), are no part of the economy's dump, and
// are swept once their "Ts" is past the window.
TEST_P(StoreTest, SeenEnvelopesAreKnownToEveryHandleAndForgottenPastTheWindow) {
    constexpr std::int64_t T = 1'766'476'800'000;
    constexpr std::int64_t Old = T - 360000;  // nothing is past the window yet
    auto store = Open();
    auto second = Open();
    Stored(*store, "someone");
    const std::string economy = Must(store->Dump());
    EXPECT_TRUE(Must(store->NoteNonce("00aa01", T, Old)));
    EXPECT_FALSE(Must(store->NoteNonce("00aa01", T, Old)));
    EXPECT_FALSE(Must(second->NoteNonce("00aa01", T, Old))) << "seen by the other handle";
    EXPECT_TRUE(Must(second->NoteNonce("00aa02", T + 3, Old)));
    EXPECT_TRUE(Must(second->NoteNonce("00aa01", T + 1, Old))) << "another envelope's time";
    EXPECT_EQ(Must(store->Dump()), economy);

    store.reset();
    second.reset();
    auto reopened = Open();
    EXPECT_FALSE(Must(reopened->NoteNonce("00aa01", T, T - 1))) << "kept over a restart";
    EXPECT_FALSE(Must(reopened->NoteNonce("00aa02", T + 3, T)));
    // Once the window has moved two minutes past them, a sweep has run.
    EXPECT_TRUE(Must(reopened->NoteNonce("00aa03", T + 500000, T + 120000)));
    EXPECT_TRUE(Must(reopened->NoteNonce("00aa01", T, T + 120001)));
    EXPECT_TRUE(Must(reopened->NoteNonce("00aa02", T + 3, T + 120002)));
    EXPECT_FALSE(Must(reopened->NoteNonce("00aa03", T + 500000, T + 120003)));
}

// A database written before the server kept nonces (the same format, no
// nonce table) gets the table when it is opened, and keeps its accounts.
// A database from before the seen envelopes and the game starts were kept
// gets their table and column on open, its accounts kept.
TEST_P(StoreTest, ADatabaseFromBeforeGetsTheNewTableAndColumnOnOpen) {
    {
        auto store = Open();
        Stored(*store, "from-before");
    }
    for (const char* sql :
         {"DROP TABLE seen_envelopes", "ALTER TABLE accounts DROP COLUMN last_start"}) {
        if (GetParam() == StoreKind::Sqlite) {
            auto db = SqliteDatabase::Open(data_.Path() / "pairheap-server.db", 1, "");
            ASSERT_TRUE(db.Ok()) << db.Error();
            auto drop = db->Prepare(sql);
            ASSERT_TRUE(drop.Ok()) << drop.Error();
            ASSERT_TRUE(drop->Run().Ok());
        } else {
            PgCluster::Shared().Execute(database_, sql);
        }
    }
    auto reopened = Open();
    EXPECT_TRUE(Must(reopened->NoteNonce("00bb01", 1000, 0)));
    EXPECT_FALSE(Must(reopened->NoteNonce("00bb01", 1000, 0)));
    const std::optional<Account> kept = Must(reopened->FindByTokenHash("from-before"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->lastStartId, "");
    Must(reopened->Update(kept->id, [](Account& a) -> Result<Change> {
        a.lastStartId = "0f1e2d";
        return Change{};
    }));
    EXPECT_EQ(Must(Open()->FindByTokenHash("from-before"))->lastStartId, "0f1e2d");
}

// Many threads change one account through one store (and, on PostgreSQL,
// through several connections): every change lands, none is lost to a
// read-modify-write race, and the ledger agrees.
TEST_P(StoreTest, ConcurrentChangesToOneAccountAllLand) {
    auto store = Open();
    auto second = Open();
    const Account shared = Stored(*store, "shared");
    const Account other = Stored(*store, "other");
    constexpr int Threads = 16, PerThread = 25;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            Store& s = t % 2 ? *second : *store;
            for (int i = 0; i < PerThread; ++i) {
                const std::int64_t id = i % 5 == 0 ? other.id : shared.id;
                auto r = s.Update(id, [](Account& x) -> Result<Change> {
                    Change c;
                    Credit(x, c, Currency::Coins, 1, "coin");
                    return c;
                });
                if (!r) ++failed;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    const int toOther = Threads * PerThread / 5;
    EXPECT_EQ(Must(store->FindByTokenHash("shared"))->coins, Threads * PerThread - toOther);
    EXPECT_EQ(store->LedgerSum(shared.id, Currency::Coins).Value(), Threads * PerThread - toOther);
    EXPECT_EQ(second->LedgerSum(other.id, Currency::Coins).Value(), toOther);
}

// What a player types reaches the store as data: quotes, semicolons and SQL
// come back exactly as sent, and a text the database cannot hold is refused
// whole, never stored shortened.
TEST_P(StoreTest, TextsComeBackExactlyOrAreRefusedWhole) {
    auto store = Open();
    const std::string hostile[] = {
        "o'brien@example.com", "x'); DELETE FROM ledger; --",
        "$1 $2 \\x00 %s",      "\"quoted\" \\ back\\slash",
        "김민준 카카오",       std::string(254, 'a'),
    };
    Account a = NewAccount("texts");
    a.country = "'; DROP TABLE accounts; --";
    Change start;
    Credit(a, start, Currency::Usd, 100 * static_cast<std::int64_t>(std::size(hostile)), "start");
    const Account stored = Must(store->CreateAccount(a, start));
    EXPECT_EQ(Must(store->FindByTokenHash("texts"))->country, a.country);
    EXPECT_FALSE(Must(store->FindByTokenHash("texts' OR '1'='1")).has_value());

    std::int32_t gcount = 0;
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        auto r = store->Update(stored.id, [&](Account& x) -> Result<Change> {
            Change c;
            Credit(x, c, Currency::Usd, -100, text);
            c.withdrawal = Withdrawal{100, text, text, text, "paypal", x.gcount++};
            return c;
        });
        ASSERT_TRUE(r.Ok()) << r.Error();
        const auto list = Must(store->Withdrawals(stored.id));
        ASSERT_EQ(list.size(), static_cast<std::size_t>(++gcount));
        EXPECT_EQ(list.back().account, text);
        EXPECT_EQ(list.back().holderName, text);
        EXPECT_EQ(list.back().email, text);
    }
    EXPECT_EQ(store->LedgerSum(stored.id, Currency::Usd).Value(), 0);

    // A NUL inside a text: kept whole, or the change refused with nothing
    // written; never the text cut at the NUL.
    Account b = NewAccount("nul");
    Change bStart;
    Credit(b, bStart, Currency::Usd, 100, "start");
    const Account withNul = Must(store->CreateAccount(b, bStart));
    const std::string before = Must(store->Dump());
    const std::string nul("me@example.com\0tail", 19);
    auto r = store->Update(withNul.id, [&](Account& x) -> Result<Change> {
        Change c;
        Credit(x, c, Currency::Usd, -100, "withdrawal");
        c.withdrawal = Withdrawal{100, nul, "", nul, "paypal", 0};
        return c;
    });
    const auto list = Must(store->Withdrawals(withNul.id));
    if (r) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].account, nul);
    } else {
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(Must(store->Dump()), before);
    }
}

TEST(PgStoreTest, APasswordInTheConnectionTextIsNeverRepeated) {
    const char* secret = "s3cret-Pw";
    const std::string texts[] = {
        std::string("postgresql://pairheap:") + secret + "@/pairheap?host=/nonexistent-ph-dir",
        std::string("host=/nonexistent-ph-dir dbname=pairheap user=ph password=") + secret,
        std::string("postgresql://pairheap:") + secret + " with spaces@host/db",
        std::string("host=/x password='") + secret,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto store = PgStore::Open(text, 2);
        ASSERT_FALSE(store.Ok());
        EXPECT_THAT(store.Error(), Not(HasSubstr(secret)));
        EXPECT_THAT(PgStore::Describe(text), Not(HasSubstr(secret)));
    }
    EXPECT_EQ(PgStore::Describe("host=/run/postgresql port=5433 dbname=pairheap password=x"),
              "PostgreSQL database 'pairheap' on /run/postgresql:5433");
}

// The database restarted, or an administrator ended the server's sessions:
// the next calls get fresh connections and go on, with nothing lost.
TEST(PgStoreTest, LostConnectionsAreReplaced) {
    PH_NEED_POSTGRES();
    PgCluster& cluster = PgCluster::Shared();
    const std::string database = cluster.NewDatabase();
    auto store = Must(PgStore::Open(database, 16));
    Account a = NewAccount("h");
    Change start;
    Credit(a, start, Currency::Strength, 5, "start");
    const Account stored = Must(store->CreateAccount(a, start));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Busy threads open more connections than one retry could step over.
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i) (void)store->FindByTokenHash("h");
            });
        for (auto& t : threads) t.join();
        EXPECT_GE(cluster.EndSessions(database), 1);
        auto found = store->FindByTokenHash("h");
        ASSERT_TRUE(found.Ok()) << found.Error();
        EXPECT_TRUE(found->has_value());
        EXPECT_GE(cluster.EndSessions(database), 1);
        auto r = store->Update(stored.id, [](Account& x) -> Result<Change> {
            Change c;
            Credit(x, c, Currency::Coins, 1, "coin");
            return c;
        });
        ASSERT_TRUE(r.Ok()) << r.Error();
    }
    EXPECT_EQ(Must(store->FindByTokenHash("h"))->coins, 3);
    EXPECT_EQ(store->LedgerSum(stored.id, Currency::Coins).Value(), 3);
}

// Several servers started at once on an empty database all find their
// tables; one written by a newer server is refused and left as it is.
TEST(PgStoreTest, ServersStartingTogetherShareTheTablesAndANewerFormatIsRefused) {
    PH_NEED_POSTGRES();
    PgCluster& cluster = PgCluster::Shared();
    const std::string database = cluster.NewDatabase();
    constexpr int Servers = 6;
    std::vector<std::unique_ptr<PgStore>> stores(Servers);
    std::vector<std::string> errors(Servers);
    std::vector<std::thread> threads;
    for (int i = 0; i < Servers; ++i)
        threads.emplace_back([&, i] {
            auto s = PgStore::Open(database, 2);
            if (s)
                stores[i] = std::move(s).Value();
            else
                errors[i] = s.Error();
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < Servers; ++i) EXPECT_TRUE(stores[i]) << errors[i];
    if (!stores[0]) return;
    const Account a = Must(stores[0]->CreateAccount(NewAccount("h"), Change{}));
    EXPECT_EQ(Must(stores[Servers - 1]->FindByTokenHash("h"))->id, a.id);

    cluster.Execute(database, "UPDATE pairheap_format SET version = version + 1");
    const std::string before = Must(stores[0]->Dump());
    auto newer = PgStore::Open(database, 2);
    ASSERT_FALSE(newer.Ok());
    EXPECT_THAT(newer.Error(), HasSubstr("newer server"));
    EXPECT_EQ(Must(stores[0]->Dump()), before);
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
