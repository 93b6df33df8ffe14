/*
 * Keeps accounts, their ledger lines, withdrawals and noted nonces in SQLite, over one connection
 * and one set of prepared statements that all callers share under mutex_. OpenFile first brings
 * the tables up to date and then prepares the statements, since preparing fails on a table or
 * column that is not there yet. CreateAccount and Update begin a transaction, pass the change
 * through CheckLedger, write the account row and then its lines, and commit; a failure on the way
 * rolls everything back. Account columns are matched by position, so the column list, ReadAccount,
 * BindAccount and the SQL texts have to change together.
 */
#include "server/SqliteStore.h"

#include <array>
#include <utility>

#include "engine/store/SqliteDatabase.h"

namespace ph::server {

namespace {

// The last_start column and the seen_envelopes table are added on open under this same number, so
// files with and without them both count as version 1.
constexpr int FormatVersion = 1;

// The UNIQUE on token_hash makes a second account with the same hash fail on insert, and gives
// FindByTokenHash its index. The CHECK backs up CheckLedger inside the database. Dump reads these
// tables with SELECT * and fixed column counts (21, 6 and 10), so a new column has to be counted
// there too.
constexpr const char* CreateSql = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  token_hash TEXT NOT NULL UNIQUE,
  user_type INTEGER NOT NULL, mode INTEGER NOT NULL, country TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  level INTEGER NOT NULL, usd INTEGER NOT NULL, coins INTEGER NOT NULL,
  strength INTEGER NOT NULL, strength_anchor_ms INTEGER NOT NULL,
  video_day INTEGER NOT NULL, videos_today INTEGER NOT NULL,
  spin_day INTEGER NOT NULL, spins_today INTEGER NOT NULL,
  wheel_id INTEGER NOT NULL, wheel_index INTEGER NOT NULL,
  gcount INTEGER NOT NULL, last_login_day INTEGER NOT NULL, login_days INTEGER NOT NULL,
  last_start TEXT NOT NULL DEFAULT '',
  CHECK (usd >= 0 AND coins >= 0 AND strength >= 0));
CREATE TABLE IF NOT EXISTS ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  currency TEXT NOT NULL, delta INTEGER NOT NULL, reason TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ledger_account ON ledger(account_id, currency);
CREATE TABLE IF NOT EXISTS withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  amount INTEGER NOT NULL, account TEXT NOT NULL, holder_name TEXT NOT NULL,
  email TEXT NOT NULL, kind TEXT NOT NULL, gcount INTEGER NOT NULL,
  created_ms INTEGER NOT NULL, status TEXT NOT NULL DEFAULT 'pending');
CREATE INDEX IF NOT EXISTS withdrawals_account ON withdrawals(account_id);
)";

// The envelopes seen within the time window, by "Ts" and nonce. Keyed on
// "Ts" first, so that new notes go to the end of one tree and the old ones
// are swept as one range, with no second index to write. Made on every
// open, since files of this format from before it lack it; a server that
// does not know the table leaves it alone.
constexpr const char* NonceSql[] = {
    "CREATE TABLE IF NOT EXISTS seen_envelopes (ts INTEGER NOT NULL, nonce TEXT NOT NULL, "
    "PRIMARY KEY (ts, nonce)) WITHOUT ROWID",
};

// Files of this format from before game starts were noted lack the column;
// it is added on open (one writer at a time, so two servers opening one file
// do not both add it). A server that does not know it leaves it at ''.
Result<void> AddStartColumn(SqliteDatabase& db) {
    // Runs a one-off statement. The guard is declared after the statement, so it resets it before
    // the statement itself is destroyed.
    auto run = [&db](std::string_view sql) -> Result<void> {
        auto s = db.Prepare(sql);
        if (!s) return ph::Fail(s.Error());
        SqliteStatement::ResetGuard guard(*s);
        return s->Run();
    };
    // Prepared before the transaction begins, so a failure here has nothing to roll back. It is
    // stepped only once the write lock is held, so its answer cannot go stale before the ALTER.
    auto has =
        db.Prepare("SELECT COUNT(*) FROM pragma_table_info('accounts') WHERE name = 'last_start'");
    if (!has) return ph::Fail(has.Error());
    if (auto r = run("BEGIN IMMEDIATE"); !r) return r;
    // Wrapped in a lambda so that each early return ends in one result, which then picks COMMIT or
    // ROLLBACK, and so that the guard has reset the query by that time.
    Result<void> done = [&]() -> Result<void> {
        SqliteStatement::ResetGuard guard(*has);
        auto row = has->Step();
        if (!row) return ph::Fail(row.Error());
        if (*row && has->ColumnInt(0) > 0) return {};
        // SQLite adds a NOT NULL column only with a default that is not null. The column goes to
        // the end of the table, the same place it has in CreateSql, so SELECT * gives one order
        // for both kinds of file.
        return run("ALTER TABLE accounts ADD COLUMN last_start TEXT NOT NULL DEFAULT ''");
    }();
    if (!done) {
        (void)run("ROLLBACK");
        return done;
    }
    return run("COMMIT");
}

// How often the notes past the time window are swept out.
constexpr std::int64_t NonceSweepMs = 60000;

// The order is a contract: ReadAccount takes these by index, 0 to 20. The id has to stay first,
// because OpenFile cuts off everything up to the first comma to get the insert list.
constexpr const char* AccountColumns =
    "id, token_hash, user_type, mode, country, created_ms, level, usd, coins, strength, "
    "strength_anchor_ms, video_day, videos_today, spin_day, spins_today, wheel_id, wheel_index, "
    "gcount, last_login_day, login_days, last_start";

// Needs a statement that stands on a row selected with AccountColumns. Texts are copied into
// strings, so the account outlives the reset of the statement.
Account ReadAccount(const SqliteStatement& s) {
    Account a;
    a.id = s.ColumnInt(0);
    a.tokenHash = std::string(s.ColumnText(1));
    a.userType = static_cast<std::int32_t>(s.ColumnInt(2));
    a.mode = static_cast<std::int32_t>(s.ColumnInt(3));
    a.country = std::string(s.ColumnText(4));
    a.createdMs = s.ColumnInt(5);
    a.level = static_cast<std::int32_t>(s.ColumnInt(6));
    a.usd = s.ColumnInt(7);
    a.coins = s.ColumnInt(8);
    a.strength = s.ColumnInt(9);
    a.strengthAnchorMs = s.ColumnInt(10);
    a.videoDay = s.ColumnInt(11);
    a.videosToday = static_cast<std::int32_t>(s.ColumnInt(12));
    a.spinDay = s.ColumnInt(13);
    a.spinsToday = static_cast<std::int32_t>(s.ColumnInt(14));
    a.wheelId = static_cast<std::int32_t>(s.ColumnInt(15));
    a.wheelIndex = static_cast<std::int32_t>(s.ColumnInt(16));
    a.gcount = static_cast<std::int32_t>(s.ColumnInt(17));
    a.lastLoginDay = s.ColumnInt(18);
    a.loginDays = static_cast<std::int32_t>(s.ColumnInt(19));
    a.lastStartId = std::string(s.ColumnText(20));
    return a;
}

// Binds every column but the id, from parameter 1 on; the id comes last.
void BindAccount(SqliteStatement& s, const Account& a) {
    // Columns count from 0 and parameters from 1, and the id is left out here, so the numbers
    // agree with ReadAccount: country is column 4 there and parameter 4 here.
    s.BindText(1, a.tokenHash);
    s.BindInt(2, a.userType);
    s.BindInt(3, a.mode);
    s.BindText(4, a.country);
    s.BindInt(5, a.createdMs);
    s.BindInt(6, a.level);
    s.BindInt(7, a.usd);
    s.BindInt(8, a.coins);
    s.BindInt(9, a.strength);
    s.BindInt(10, a.strengthAnchorMs);
    s.BindInt(11, a.videoDay);
    s.BindInt(12, a.videosToday);
    s.BindInt(13, a.spinDay);
    s.BindInt(14, a.spinsToday);
    s.BindInt(15, a.wheelId);
    s.BindInt(16, a.wheelIndex);
    s.BindInt(17, a.gcount);
    s.BindInt(18, a.lastLoginDay);
    s.BindInt(19, a.loginDays);
    s.BindText(20, a.lastStartId);
}

}  // namespace

// The connection is declared first, so it is destroyed last, after the statements prepared on it.
// OpenFile fills the members by position, so their order has to match its list of SQL texts.
struct SqliteStore::Impl {
    SqliteDatabase db;
    SqliteStatement begin, commit, rollback;
    SqliteStatement insertAccount, selectById, selectByHash, updateAccount;
    SqliteStatement insertLedger, sumLedger, insertWithdrawal, selectWithdrawals;
    SqliteStatement insertNonce, sweepNonces;
    // The cut-off of the last sweep, not the time it ran. It lives in memory only and starts at 0,
    // so a cut-off of 60000 or more makes the first NoteNonce after an open sweep.
    std::int64_t lastSweepMs = 0;

    // Runs a statement that returns no rows.
    static Result<void> Run(SqliteStatement& s) {
        SqliteStatement::ResetGuard guard(s);
        return s.Run();
    }

    // Needs an open transaction. When a later insert fails, the earlier ones have already run, and
    // it is the caller's rollback that takes them back.
    Result<void> WriteLines(std::int64_t id, const Change& change) {
        for (const LedgerLine& line : change.ledger) {
            // One guard per line: SQLite refuses new bindings on a statement that has been stepped
            // and not yet reset.
            SqliteStatement::ResetGuard guard(insertLedger);
            insertLedger.BindInt(1, id);
            insertLedger.BindText(2, CurrencyName(line.currency));
            insertLedger.BindInt(3, line.delta);
            insertLedger.BindText(4, line.reason);
            insertLedger.BindInt(5, change.nowMs);
            if (auto r = insertLedger.Run(); !r) return r;
        }
        // The record gets the same time stamp as the ledger lines. Its status is not bound, so the
        // row starts with the column's default, 'pending'.
        if (change.withdrawal) {
            const Withdrawal& w = *change.withdrawal;
            SqliteStatement::ResetGuard guard(insertWithdrawal);
            insertWithdrawal.BindInt(1, id);
            insertWithdrawal.BindInt(2, w.amount);
            insertWithdrawal.BindText(3, w.account);
            insertWithdrawal.BindText(4, w.holderName);
            insertWithdrawal.BindText(5, w.email);
            insertWithdrawal.BindText(6, w.kind);
            insertWithdrawal.BindInt(7, w.gcount);
            insertWithdrawal.BindInt(8, change.nowMs);
            if (auto r = insertWithdrawal.Run(); !r) return r;
        }
        return {};
    }

    // The caller binds the parameters first. One step is enough because both lookups go by a
    // unique column; no row gives an empty optional, not a failure. The account is built before
    // the guard resets the statement, and the reset also ends the read.
    Result<std::optional<Account>> Select(SqliteStatement& s) {
        SqliteStatement::ResetGuard guard(s);
        auto row = s.Step();
        if (!row) return ph::Fail(row.Error());
        if (!*row) return std::optional<Account>();
        return std::optional<Account>(ReadAccount(s));
    }
};

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
SqliteStore::~SqliteStore() = default;

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& dataDir) {
    return OpenFile(dataDir / "pairheap-server.db");
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::OpenFile(const std::filesystem::path& file) {
    auto db = SqliteDatabase::Open(file, FormatVersion, CreateSql);
    if (!db) return ph::Fail(db.Error());
    for (const char* text : NonceSql) {
        auto s = db->Prepare(text);
        if (!s) return ph::Fail(s.Error());
        if (auto r = Impl::Run(*s); !r) return ph::Fail(r.Error());
    }
    if (auto added = AddStartColumn(*db); !added) return ph::Fail(added.Error());
    const std::string columns = AccountColumns;
    // Skips the comma and the space after it: in "id, token_hash" the comma is at 2, so the list
    // starts at 4 with token_hash.
    const std::string insertColumns = columns.substr(columns.find(',') + 2);
    // Entry n becomes the n-th statement of Impl, and swapping two would still compile. SUM over
    // no rows is NULL, which COALESCE turns into 0. The nonce insert returns a row only when it
    // really inserted, which is how NoteNonce tells a new note from a repeated one.
    std::array<std::string, 13> sql = {
        "BEGIN IMMEDIATE",
        "COMMIT",
        "ROLLBACK",
        "INSERT INTO accounts (" + insertColumns +
            ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20)",
        "SELECT " + columns + " FROM accounts WHERE id = ?1",
        "SELECT " + columns + " FROM accounts WHERE token_hash = ?1",
        "UPDATE accounts SET token_hash=?1, user_type=?2, mode=?3, country=?4, created_ms=?5, "
        "level=?6, usd=?7, coins=?8, strength=?9, strength_anchor_ms=?10, video_day=?11, "
        "videos_today=?12, spin_day=?13, spins_today=?14, wheel_id=?15, wheel_index=?16, "
        "gcount=?17, last_login_day=?18, login_days=?19, last_start=?20 WHERE id=?21",
        "INSERT INTO ledger (account_id, currency, delta, reason, at_ms) VALUES (?1,?2,?3,?4,?5)",
        "SELECT COALESCE(SUM(delta), 0) FROM ledger WHERE account_id = ?1 AND currency = ?2",
        "INSERT INTO withdrawals (account_id, amount, account, holder_name, email, kind, gcount, "
        "created_ms) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)",
        "SELECT amount, account, holder_name, email, kind, gcount FROM withdrawals "
        "WHERE account_id = ?1 ORDER BY id",
        "INSERT INTO seen_envelopes (ts, nonce) VALUES (?1, ?2) ON CONFLICT DO NOTHING "
        "RETURNING 1",
        "DELETE FROM seen_envelopes WHERE ts < ?1",
    };
    std::vector<SqliteStatement> prepared;
    for (const std::string& text : sql) {
        auto s = db->Prepare(text);
        if (!s) return ph::Fail(s.Error());
        prepared.push_back(std::move(s).Value());
    }
    // lastSweepMs is not listed and so keeps its default of 0.
    auto impl = std::unique_ptr<Impl>(
        new Impl{std::move(db).Value(), std::move(prepared[0]), std::move(prepared[1]),
                 std::move(prepared[2]), std::move(prepared[3]), std::move(prepared[4]),
                 std::move(prepared[5]), std::move(prepared[6]), std::move(prepared[7]),
                 std::move(prepared[8]), std::move(prepared[9]), std::move(prepared[10]),
                 std::move(prepared[11]), std::move(prepared[12])});
    // The constructor is private, which make_unique could not call.
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

Result<Account> SqliteStore::CreateAccount(const Account& account, const Change& change) {
    std::lock_guard lock(mutex_);
    Impl& d = *impl_;
    if (auto r = Impl::Run(d.begin); !r) return ph::Fail(r.Error());
    // The result of the rollback is dropped so that the caller gets the error that caused it.
    auto fail = [&d](const std::string& message) -> Result<Account> {
        (void)Impl::Run(d.rollback);
        return ph::Fail(message);
    };
    // A new account is checked as if it grew from zero balances: one that starts with 500 coins
    // needs coin lines that add up to 500.
    Account empty = account;
    empty.usd = empty.coins = empty.strength = 0;
    if (auto ok = CheckLedger(empty, account, change); !ok) return fail(ok.Error());
    {
        SqliteStatement::ResetGuard guard(d.insertAccount);
        BindAccount(d.insertAccount, account);
        if (auto r = d.insertAccount.Run(); !r) return fail(r.Error());
    }
    // The database assigns the id, so the row is read back by its hash. The connection sees its
    // own insert before the commit. The lambda binds the hash while the argument is evaluated,
    // ahead of the step in Select.
    auto found = d.Select([&]() -> SqliteStatement& {
        d.selectByHash.BindText(1, account.tokenHash);
        return d.selectByHash;
    }());
    // A failed read and a missing row both end here, each with its own message.
    if (!found || !*found) return fail(found ? "the new account is missing" : found.Error());
    const Account stored = **found;
    if (auto r = d.WriteLines(stored.id, change); !r) return fail(r.Error());
    if (auto r = Impl::Run(d.commit); !r) return fail(r.Error());
    return stored;
}

Result<std::optional<Account>> SqliteStore::FindByTokenHash(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    // Binding is allowed at this point because each earlier use left the statement reset.
    impl_->selectByHash.BindText(1, tokenHash);
    return impl_->Select(impl_->selectByHash);
}

// The changer runs with mutex_ and the database's write lock held. It must not call this store,
// since std::mutex cannot be locked twice by one thread, and a slow changer holds up every other
// request.
Result<Account> SqliteStore::Update(std::int64_t id, const Changer& change) {
    std::lock_guard lock(mutex_);
    Impl& d = *impl_;
    // The write lock is taken before the account is read, so no other connection can alter the
    // balances between this read and the update.
    if (auto r = Impl::Run(d.begin); !r) return ph::Fail(r.Error());
    auto fail = [&d](const std::string& message) -> Result<Account> {
        (void)Impl::Run(d.rollback);
        return ph::Fail(message);
    };
    d.selectById.BindInt(1, id);
    auto found = d.Select(d.selectById);
    if (!found) return fail(found.Error());
    if (!*found) return fail("no such account");
    const Account before = **found;
    Account after = before;
    // A changer that throws must not leave the transaction open: every
    // later change would then fail to begin.
    std::optional<Result<Change>> ran;
    try {
        ran.emplace(change(after));
    } catch (...) {
        (void)Impl::Run(d.rollback);
        throw;
    }
    Result<Change>& changed = *ran;
    if (!changed) return fail(changed.Error());
    // Nothing is stored and the ledger is not checked. The caller still gets the account as the
    // changer left it.
    if (!changed->write) {
        (void)Impl::Run(d.rollback);
        return after;
    }
    // A changer cannot move the row to another id or replace its sign-in hash; both are put back
    // before the check and the write.
    after.id = before.id;
    after.tokenHash = before.tokenHash;
    // If coins went from 500 to 450, the coin lines of the change have to add up to -50, or
    // nothing is written.
    if (auto ok = CheckLedger(before, after, *changed); !ok) return fail(ok.Error());
    {
        SqliteStatement::ResetGuard guard(d.updateAccount);
        BindAccount(d.updateAccount, after);
        // BindAccount filled 1 to 20; 21 is the id in the WHERE clause.
        d.updateAccount.BindInt(21, after.id);
        if (auto r = d.updateAccount.Run(); !r) return fail(r.Error());
    }
    if (auto r = d.WriteLines(after.id, *changed); !r) return fail(r.Error());
    // A COMMIT that fails, for example on a busy database, can leave the transaction open, so this
    // path rolls back as well.
    if (auto r = Impl::Run(d.commit); !r) return fail(r.Error());
    return after;
}

Result<std::int64_t> SqliteStore::LedgerSum(std::int64_t id, Currency currency) {
    std::lock_guard lock(mutex_);
    SqliteStatement& s = impl_->sumLedger;
    SqliteStatement::ResetGuard guard(s);
    s.BindInt(1, id);
    // The same words WriteLines stores, so renaming a currency would cut the sum off from the
    // existing lines.
    s.BindText(2, CurrencyName(currency));
    auto row = s.Step();
    if (!row) return ph::Fail(row.Error());
    // An aggregate without GROUP BY gives exactly one row, so the 0 is only a fallback.
    return *row ? s.ColumnInt(0) : 0;
}

Result<std::vector<Withdrawal>> SqliteStore::Withdrawals(std::int64_t id) {
    std::lock_guard lock(mutex_);
    SqliteStatement& s = impl_->selectWithdrawals;
    SqliteStatement::ResetGuard guard(s);
    s.BindInt(1, id);
    std::vector<Withdrawal> out;
    while (true) {
        auto row = s.Step();
        if (!row) return ph::Fail(row.Error());
        if (!*row) break;
        // The selected columns follow the member order of Withdrawal, which this braced list fills
        // by position. If a later step fails, the records read so far are dropped.
        out.push_back({s.ColumnInt(0), std::string(s.ColumnText(1)), std::string(s.ColumnText(2)),
                       std::string(s.ColumnText(3)), std::string(s.ColumnText(4)),
                       static_cast<std::int32_t>(s.ColumnInt(5))});
    }
    return out;
}

Result<bool> SqliteStore::NoteNonce(const std::string& nonce, std::int64_t ts,
                                    std::int64_t forgetBeforeTs) {
    std::lock_guard lock(mutex_);
    Impl& d = *impl_;
    // After a sweep at 1000000, a cut-off of 1059999 does nothing, while 1060000 deletes the notes
    // with a "Ts" below it. A cut-off that moves backwards gives a negative difference and sweeps
    // nothing.
    if (forgetBeforeTs - d.lastSweepMs >= NonceSweepMs) {
        SqliteStatement::ResetGuard guard(d.sweepNonces);
        d.sweepNonces.BindInt(1, forgetBeforeTs);
        if (auto r = d.sweepNonces.Run(); !r) return ph::Fail(r.Error());
        // Set only after the delete worked, so a failed sweep is tried again on the next call.
        d.lastSweepMs = forgetBeforeTs;
    }
    // The insert happens on the first step and a row back means it was
    // new; the step to the end commits it.
    SqliteStatement::ResetGuard guard(d.insertNonce);
    // The key is the pair, so the same nonce under another "Ts" counts as new.
    d.insertNonce.BindInt(1, ts);
    d.insertNonce.BindText(2, nonce);
    auto row = d.insertNonce.Step();
    if (!row) return ph::Fail(row.Error());
    // Without a row the statement has already run to its end, and a second step would start it
    // again.
    if (*row) {
        if (auto end = d.insertNonce.Step(); !end) return ph::Fail(end.Error());
    }
    return *row;
}

Result<std::string> SqliteStore::Dump() {
    std::lock_guard lock(mutex_);
    std::string out;
    struct Table {
        const char* name;
        int columns;
    };
    // A count that is too low silently leaves the last columns out of the dump. The nonce table
    // could not simply join this list, as it has no id to order by.
    const Table tables[] = {{"accounts", 21}, {"ledger", 6}, {"withdrawals", 10}};
    for (const auto& [table, columns] : tables) {
        // The fixed order makes two dumps of unchanged tables equal as text.
        auto s = impl_->db.Prepare(std::string("SELECT * FROM ") + table + " ORDER BY id");
        if (!s) return ph::Fail(s.Error());
        SqliteStatement::ResetGuard guard(*s);
        out += table;
        out += '\n';
        while (true) {
            auto row = s->Step();
            if (!row) return ph::Fail(row.Error());
            if (!*row) break;
            for (int c = 0; c < columns; ++c) {
                const auto kind = s->ColumnKind(c);
                // Each cell ends in a bar, the last one too: a ledger row could read
                // 1|1|coins|50|video|1000| and then the line break.
                out += kind == SqliteStatement::Kind::Integer ? std::to_string(s->ColumnInt(c))
                                                              : std::string(s->ColumnText(c));
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace ph::server
