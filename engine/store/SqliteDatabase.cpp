#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <cassert>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace ph {

namespace {

// Long enough to ride out another connection's commit or checkpoint, short
// enough that a second copy of the game holding the file shows up as an
// error instead of a frozen frame.
constexpr int BusyTimeoutMs = 250;

// Why these settings (for a process killed at any moment, not for power loss):
// - journal_mode=WAL: a commit appends its pages to the -wal file and is
//   complete once written; a write cut short by a kill leaves an unfinished
//   frame that the next open ignores, so the file is never half-changed.
// - synchronous=NORMAL: when a write call returns, its commit has been handed
//   to the kernel with write(2); the kernel's page cache outlives the process,
//   so SIGKILL cannot take it back. No fsync per commit (fsync only at
//   checkpoints) keeps a write to tens of microseconds instead of the
//   milliseconds of a flash flush on the main thread. The price: a power cut
//   or kernel crash may lose the last commits, but still never corrupts.
//   synchronous=FULL would add that guarantee; the values kept here do not
//   need it (the cash economy lives on the server).
// Where the file system cannot do WAL, SQLite keeps its rollback journal,
// which with these settings is just as safe against a kill.
constexpr const char* DurabilityPragmas =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;";

std::string Quoted(const std::filesystem::path& file) {
    // Built up in steps: GCC 12 at -O3 warns falsely on "'" + string.
    std::string quoted(1, '\'');
    quoted += file.native();
    quoted += '\'';
    return quoted;
}

}  // namespace

void SqliteDatabase::ConnectionCloser::operator()(sqlite3* connection) const {
    // The _v2 close waits for any statement not yet finalised instead of failing.
    sqlite3_close_v2(connection);
}

SqliteDatabase::SqliteDatabase(Connection connection, std::filesystem::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {}

Failure SqliteDatabase::FailureFor(std::string_view doing, int code) const {
    std::string message(doing);
    message += " ";
    message += Quoted(file_);
    message += ": ";
    message += sqlite3_errstr(code);
    if (connection_) {
        const char* detail = sqlite3_errmsg(connection_.get());
        if (detail != nullptr && std::strcmp(detail, sqlite3_errstr(code)) != 0) {
            message += " (";
            message += detail;
            message += ')';
        }
        // The system's reason only means something for these two; otherwise it is stale.
        const int primary = code & 0xFF;
        const int error = sqlite3_system_errno(connection_.get());
        if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && error != 0) {
            message += " (";
            message += std::generic_category().message(error);
            message += ')';
        }
    }
    return Failure{std::move(message)};
}

Result<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, int formatVersion,
                                            const char* createSql) {
    if (const auto folder = file.parent_path(); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return Failure{"cannot create the folder " + Quoted(folder) + " for " + Quoted(file) +
                           ": " + error.message()};
        }
    }
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDatabase database(Connection(raw), file);
    if (opened != SQLITE_OK) return database.FailureFor("cannot open", opened);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // A schema that a damaged or hostile file brings along must not be able
    // to run functions or write to the schema table behind our back.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Everything up to here only reads: a file that is not a database, or is
    // from a newer game, is refused before the journal setting could rewrite
    // its header.
    auto found = database.ReadFormat();
    if (!found) return Failure{found.Error()};
    if (*found > formatVersion) {
        return Failure{Quoted(file) + " was written in format " + std::to_string(*found) +
                       " by a newer version of the game; this one reads format " +
                       std::to_string(formatVersion) + " and leaves the file as it is"};
    }
    if (*found != 0 && *found != formatVersion) {
        return Failure{Quoted(file) + " is in format " + std::to_string(*found) +
                       ", which this game has no reader for; the file is left as it is"};
    }
    if (auto set = database.Execute(DurabilityPragmas, "cannot set up the journal of"); !set) {
        return Failure{set.Error()};
    }
    if (*found == 0) {
        // IMMEDIATE takes the write lock up front, so of two first runs racing
        // one creates the tables and the other finds them.
        const std::string create = std::string("BEGIN IMMEDIATE;") + createSql +
                                   "PRAGMA user_version=" + std::to_string(formatVersion) +
                                   ";COMMIT;";
        if (auto created = database.Execute(create.c_str(), "cannot create the tables of");
            !created) {
            sqlite3_exec(raw, "ROLLBACK;", nullptr, nullptr, nullptr);
            return Failure{created.Error()};
        }
    }
    return database;
}

Result<std::int64_t> SqliteDatabase::ReadFormat() {
    auto stamp = Prepare("PRAGMA user_version;");
    if (!stamp) return Failure{stamp.Error()};
    auto row = stamp->Step();
    if (!row) return Failure{"cannot read " + row.Error()};
    return *row ? stamp->ColumnInt(0) : 0;
}

Result<void> SqliteDatabase::Execute(const char* sql, std::string_view doing) {
    assert(connection_ && "database used after being moved from");
    const int code = sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return FailureFor(doing, code);
    return {};
}

Result<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql) {
    assert(connection_ && "database used after being moved from");
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(connection_.get(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) return FailureFor("cannot prepare a statement on", code);
    return SqliteStatement(statement);
}

}  // namespace ph
