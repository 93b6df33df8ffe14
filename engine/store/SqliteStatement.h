#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

// SQLite's statement type, declared so that this header does not pull SQLite
// into the files that use a store.
struct sqlite3_stmt;

namespace ph {

// One prepared SQL statement, kept for the life of the store that made it,
// with parameters always bound, never spliced into the SQL (keys are outside
// input).
//
// Text and bytes are bound without a copy, so they must stay alive until the
// statement is reset; every use is bind, step, read, reset inside one call,
// which a ResetGuard makes sure of.
class SqliteStatement {
public:
    // How SQLite stored a column's value.
    enum class Kind { Integer, Real, Text, Blob, Null };

    // Resets the statement when it goes out of scope, so it holds no read
    // lock and no borrowed text past the call that used it.
    class [[nodiscard]] ResetGuard {
    public:
        // Guards `statement`, which outlives the guard.
        explicit ResetGuard(SqliteStatement& statement) : statement_(statement) {}
        ResetGuard(const ResetGuard&) = delete;
        ResetGuard& operator=(const ResetGuard&) = delete;
        ~ResetGuard() { statement_.Reset(); }

    private:
        SqliteStatement& statement_;
    };

    // Takes ownership of a prepared `statement`.
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    // Moves only: the object owns the statement, finalised when it dies.
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Binds text to parameter `index` (from 1); `text` must outlive the next Reset.
    void BindText(int index, std::string_view text);
    // Binds bytes to parameter `index` (from 1); `bytes` must outlive the next Reset.
    void BindBlob(int index, ByteView bytes);
    // Binds a whole number to parameter `index` (from 1).
    void BindInt(int index, std::int64_t value);
    // Binds a decimal to parameter `index` (from 1); SQLite keeps NaN as NULL.
    void BindDouble(int index, double value);

    // Runs to the next row: true when a row can be read, false when done. A
    // failed bind or step is a failure naming the database file; nothing is run.
    Result<bool> Step();
    // Steps a statement that returns no rows to its end; in autocommit mode
    // the change is committed when this returns success.
    Result<void> Run();

    // How the value in `column` (from 0) of the current row is stored.
    Kind ColumnKind(int column) const;
    // The whole number in `column` (from 0) of the current row.
    std::int64_t ColumnInt(int column) const;
    // The decimal in `column` (from 0) of the current row.
    double ColumnDouble(int column) const;
    // The text in `column` (from 0) of the current row; valid until the next Step or Reset.
    std::string_view ColumnText(int column) const;
    // The bytes in `column` (from 0) of the current row; valid until the next Step or Reset.
    ByteView ColumnBlob(int column) const;

    // Ends the current run and clears every binding.
    void Reset();

private:
    Failure StepFailure(int code) const;

    sqlite3_stmt* statement_ = nullptr;
    // A bind that failed (too big) leaves its parameter NULL; Step refuses to
    // run rather than store that NULL.
    int bindFailure_ = 0;
};

}  // namespace ph
