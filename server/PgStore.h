// PgStore: the Store in a PostgreSQL database, for more than one server
// process on one economy. A pool of connections serves the request threads;
// each change is one transaction that first takes the account's row with
// SELECT ... FOR UPDATE, so changes to one account are serialised across
// threads and processes while other accounts go on in parallel. Every value
// reaches the database as a bound parameter of a prepared statement; no SQL
// text is ever built from what a request carries. The envelope nonces seen
// lately are a table of the database, so that every server on it refuses an
// envelope that any of them has seen.
//
// A connection lost before a change commits (the database restarted, an
// administrator ended the session) is replaced and the change runs again on
// a fresh one; one lost while committing is a failure, since the outcome is
// unknown. The connection text may hold a password: no message of this
// store repeats it, and Describe() names only the database, host and port.
#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace ph::server {

class PgStore final : public Store {
public:
    // Connects to `conninfo` (a libpq "postgresql://..." address or
    // "key=value ..." text), creates the tables when they are missing and
    // checks the stored format. At most `maxConnections` connections are
    // open at once; they are opened as requests need them.
    static Result<std::unique_ptr<PgStore>> Open(const std::string& conninfo, int maxConnections);
    ~PgStore() override;

    // "PostgreSQL database 'name' on host:port" for logs; never the password
    // or any other option of the text.
    static std::string Describe(const std::string& conninfo);

    Result<Account> CreateAccount(const Account& account, const Change& change) override;
    Result<std::optional<Account>> FindByTokenHash(const std::string& tokenHash) override;
    Result<Account> Update(std::int64_t id, const Changer& change) override;
    Result<std::int64_t> LedgerSum(std::int64_t id, Currency currency) override;
    Result<std::vector<Withdrawal>> Withdrawals(std::int64_t id) override;
    Result<bool> NoteNonce(const std::string& nonce, std::int64_t ts,
                           std::int64_t forgetBeforeTs) override;
    Result<std::string> Dump() override;

private:
    struct Impl;
    explicit PgStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ph::server
