// Store: what the game server keeps, behind a small interface so that more
// than one database can serve it. Every change to an account runs inside one
// transaction that holds the account exclusively, and writes the account,
// its ledger lines and any withdrawal record together or not at all.
//
// Invariant: each balance of an account (cash in cents, coins, strength)
// equals the sum of its ledger lines of that currency. Update refuses a
// change that would break it, so the economy cannot drift from its ledger.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ph::server {

enum class Currency { Usd, Coins, Strength };

const char* CurrencyName(Currency currency);

struct Account {
    std::int64_t id = 0;
    std::string tokenHash;  // SHA-256 of the token's secret, hex; never the secret
    std::int32_t userType = 0;
    std::int32_t mode = 0;  // "N1": 0 cash mode
    std::string country;
    std::int64_t createdMs = 0;

    std::int32_t level = 1;  // the server's level counter; the pending reward is this level's
    std::int64_t usd = 0;
    std::int64_t coins = 0;
    std::int64_t strength = 0;
    std::int64_t strengthAnchorMs = 0;  // start of the running refill period

    std::int64_t videoDay = 0;
    std::int32_t videosToday = 0;
    std::int64_t spinDay = 0;
    std::int32_t spinsToday = 0;
    std::int32_t wheelId = 1;
    std::int32_t wheelIndex = 0;

    std::int32_t gcount = 0;  // withdrawals made; a withdrawal names the current one
    std::int64_t lastLoginDay = 0;
    std::int32_t loginDays = 0;
    // The game start ("StartId") strength was last taken for: the game sends
    // a start again when its answer was lost, and that one is not charged.
    std::string lastStartId;
};

struct LedgerLine {
    Currency currency = Currency::Usd;
    std::int64_t delta = 0;
    std::string reason;  // "level 7", "game", "video", "refill", "withdrawal", ...
};

struct Withdrawal {
    std::int64_t amount = 0;
    std::string account;
    std::string holderName;
    std::string email;
    std::string kind;  // "paypal", "kakao", "naver"
    std::int32_t gcount = 0;
};

// What a change writes besides the account itself.
struct Change {
    std::vector<LedgerLine> ledger;
    std::optional<Withdrawal> withdrawal;
    // False when the change turned out to write nothing (a replay); the
    // transaction then ends without a write.
    bool write = true;
    // The server clock of the change, stamped on the ledger lines.
    std::int64_t nowMs = 0;
};

// Applies `delta` of `currency` to the account and records the ledger line.
void Credit(Account& account, Change& change, Currency currency, std::int64_t delta,
            std::string reason);

// The account's balance of `currency`.
std::int64_t Balance(const Account& account, Currency currency);

// Whether going from `before` to `after` moves each balance by exactly the
// change's ledger lines of its currency and leaves none below 0; every store
// checks this before it writes.
Result<void> CheckLedger(const Account& before, const Account& after, const Change& change);

class Store {
public:
    virtual ~Store() = default;

    // Stores a new account (its id is assigned; the starting balances must
    // come with ledger lines in `change`) and returns it as stored.
    virtual Result<Account> CreateAccount(const Account& account, const Change& change) = 0;

    // The account whose token hash is `tokenHash`, if any.
    virtual Result<std::optional<Account>> FindByTokenHash(const std::string& tokenHash) = 0;

    // Runs `change` on account `id` while holding it exclusively. When it
    // returns a Change, the account as `change` left it, the ledger lines
    // and the withdrawal are written in one transaction; when it returns a
    // failure, nothing is written and the failure is handed back. The
    // callback may run again if the database asks for a retry.
    using Changer = std::function<Result<Change>(Account&)>;
    virtual Result<Account> Update(std::int64_t id, const Changer& change) = 0;

    // The sum of the account's ledger lines of `currency`.
    virtual Result<std::int64_t> LedgerSum(std::int64_t id, Currency currency) = 0;
    // Withdrawal records of the account, oldest first.
    virtual Result<std::vector<Withdrawal>> Withdrawals(std::int64_t id) = 0;

    // Notes the envelope whose nonce is `nonce` (a text key) and whose "Ts"
    // is `ts`; false when it was noted before, by this server or by any
    // other on the same database: a replay (a replayed envelope is the same
    // bytes, so the same nonce and "Ts"). The note is committed before this
    // returns, so it outlives a restart. Notes of a "Ts" below
    // `forgetBeforeTs`, which the time check refuses anyway, are swept out
    // now and then. Both real stores keep the notes; a store that keeps none
    // (a wrapper in a test that does not forward it) takes every envelope
    // as new, which leaves only the server's own memory of them.
    virtual Result<bool> NoteNonce(const std::string& nonce, std::int64_t ts,
                                   std::int64_t forgetBeforeTs) {
        (void)nonce;
        (void)ts;
        (void)forgetBeforeTs;
        return true;
    }

    // Every row of the economy's tables (accounts, ledger, withdrawals) as
    // text, for audits and tests that must show nothing changed. The noted
    // nonces are not part of it.
    virtual Result<std::string> Dump() = 0;
};

struct ServerSettings;

// Opens the store the settings' "database" names: a PostgreSQL connection
// (with at most one connection per request thread), or the SQLite file, by
// default "pairheap-server.db" in the data folder.
Result<std::unique_ptr<Store>> OpenStore(const ServerSettings& settings);

// Names that store for logs: the SQLite file, or the PostgreSQL database,
// host and port; never a password.
std::string DescribeStore(const ServerSettings& settings);

}  // namespace ph::server
