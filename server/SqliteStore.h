// SqliteStore: the Store in one SQLite file (WAL journal) in the server's
// data folder. One connection serves every request thread in turn; each
// change is one IMMEDIATE transaction, so changes to the economy are
// serialised and never interleave. The envelope nonces seen lately are kept
// in the file too, so a replay is refused after a restart as well.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/Store.h"

namespace ph::server {

class SqliteStore final : public Store {
public:
    // Opens (or creates) "pairheap-server.db" in `dataDir`.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& dataDir);
    // Opens (or creates) the database file `file`.
    static Result<std::unique_ptr<SqliteStore>> OpenFile(const std::filesystem::path& file);
    ~SqliteStore() override;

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
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
};

}  // namespace ph::server
