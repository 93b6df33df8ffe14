#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/store/SqliteStatement.h"

// SQLite's connection type, declared so that this header does not pull SQLite
// into the files that use a store.
struct sqlite3;

namespace ph {

// One connection to a database file, set up so that every committed change
// survives the process being killed at any moment. Shared by the key-value
// and credential stores; used from one thread at a time.
class SqliteDatabase {
public:
    // Opens the database at `file`, creating it (and missing folders) when
    // absent, applies the journal and sync settings, and makes sure the
    // tables of format `formatVersion` are there, creating them with
    // `createSql` (CREATE ... IF NOT EXISTS, so two first runs may race) in a
    // fresh file. A file that is not a database, one written by a newer game
    // (a higher format), one locked by another process, or one that cannot be
    // opened is a failure naming the file; such a file is left exactly as it was.
    static Result<SqliteDatabase> Open(const std::filesystem::path& file, int formatVersion,
                                       const char* createSql);

    // Moves only: the object owns the connection, closed when it dies.
    SqliteDatabase(SqliteDatabase&&) noexcept = default;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
    ~SqliteDatabase() = default;

    // Prepares `sql` for repeated use; the statement must die before this connection.
    Result<SqliteStatement> Prepare(std::string_view sql);

    // The file this connection was opened on.
    const std::filesystem::path& File() const { return file_; }

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    SqliteDatabase(Connection connection, std::filesystem::path file);

    // The format stamp of the file (0 for a fresh one), read without writing anything.
    Result<std::int64_t> ReadFormat();
    // Runs SQL with no parameters and no rows to read; `doing` heads the failure.
    Result<void> Execute(const char* sql, std::string_view doing);
    // A failure naming what was being done, the file and SQLite's reason.
    Failure FailureFor(std::string_view doing, int code) const;

    Connection connection_;
    std::filesystem::path file_;
};

}  // namespace ph
