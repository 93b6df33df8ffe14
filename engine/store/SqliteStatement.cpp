/*
 * Owns one prepared SQLite statement and turns its result codes into Results. A use goes bind,
 * Step or Run, column reads, Reset. The Bind methods return nothing: a failure is kept in
 * bindFailure_ and comes out at the next Step, before SQL runs. Column reads make sense only while
 * Step's last answer was true.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <cassert>
#include <string>
#include <utility>

namespace ph {

namespace {

// SQLite reads a null pointer as SQL NULL, but an empty key or value is text.
const char* NonNull(const char* data) {
    return data != nullptr ? data : "";
}

}  // namespace

// The source is left null, which its destructor can pass to sqlite3_finalize as a harmless no-op,
// so the statement is finalised once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      bindFailure_(std::exchange(other.bindFailure_, 0)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this check a self-move would finalise the statement and then keep the dead pointer.
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        bindFailure_ = std::exchange(other.bindFailure_, 0);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    assert(statement_ && "statement used after being moved from");
    // The length is passed along, so the view need not end in a zero byte.
    const int code = sqlite3_bind_text64(statement_, index, NonNull(text.data()), text.size(),
                                         SQLITE_STATIC, SQLITE_UTF8);
    assert(code != SQLITE_RANGE && "no such SQL parameter");
    // Only failures are recorded, so a later successful bind cannot hide an earlier one. With
    // asserts compiled out, a bad index lands here too and still stops Step.
    if (code != SQLITE_OK) bindFailure_ = code;
}

void SqliteStatement::BindBlob(int index, ByteView bytes) {
    assert(statement_ && "statement used after being moved from");
    // An empty blob must still be a blob, not NULL, so point at something.
    static const std::uint8_t Empty = 0;
    const int code = sqlite3_bind_blob64(statement_, index, bytes.empty() ? &Empty : bytes.data(),
                                         bytes.size(), SQLITE_STATIC);
    assert(code != SQLITE_RANGE && "no such SQL parameter");
    if (code != SQLITE_OK) bindFailure_ = code;
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    assert(statement_ && "statement used after being moved from");
    const int code = sqlite3_bind_int64(statement_, index, value);
    assert(code != SQLITE_RANGE && "no such SQL parameter");
    if (code != SQLITE_OK) bindFailure_ = code;
}

void SqliteStatement::BindDouble(int index, double value) {
    assert(statement_ && "statement used after being moved from");
    const int code = sqlite3_bind_double(statement_, index, value);
    assert(code != SQLITE_RANGE && "no such SQL parameter");
    if (code != SQLITE_OK) bindFailure_ = code;
}

Failure SqliteStatement::StepFailure(int code) const {
    sqlite3* db = sqlite3_db_handle(statement_);
    const char* file = sqlite3_db_filename(db, "main");
    std::string message = "'";
    message += NonNull(file);
    message += "': ";
    message += sqlite3_errstr(code);
    const char* detail = sqlite3_errmsg(db);
    // SQLite's detailed message belongs to the connection's latest call, which after a failed bind
    // may be a different bind, so it is left out then. It is also dropped when it equals the
    // general text, to avoid "database is locked (database is locked)".
    if (bindFailure_ == 0 && detail != nullptr && sqlite3_errstr(code) != std::string(detail)) {
        message += " (";
        message += detail;
        message += ')';
    }
    return Failure{std::move(message)};
}

Result<bool> SqliteStatement::Step() {
    assert(statement_ && "statement used after being moved from");
    if (bindFailure_ != SQLITE_OK) return StepFailure(bindFailure_);
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    return StepFailure(code);
}

// Loops because only SQLITE_DONE means the statement has finished; rows produced on the way are
// discarded.
Result<void> SqliteStatement::Run() {
    for (;;) {
        auto stepped = Step();
        if (!stepped) return Failure{stepped.Error()};
        if (!*stepped) return {};
    }
}

SqliteStatement::Kind SqliteStatement::ColumnKind(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_TEXT:
            return Kind::Text;
        case SQLITE_BLOB:
            return Kind::Blob;
        default:
            return Kind::Null;
    }
}

// SQLite converts instead of failing: text that is not a number reads as 0. Callers that care must
// check ColumnKind first.
std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // Text first, then its size: asking in this order never converts twice.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // SQL NULL gives an empty view, the same as empty text; ColumnKind tells them apart.
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)};
}

ByteView SqliteStatement::ColumnBlob(int column) const {
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite returns a null pointer for an empty blob as well as for NULL.
    if (bytes == nullptr) return {};
    return {static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)};
}

void SqliteStatement::Reset() {
    if (statement_ == nullptr) return;
    // The code returned here only repeats the failure of the last step, which Step has already
    // reported.
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bindings, so without this the statement would go on pointing at text
    // its caller may have freed.
    sqlite3_clear_bindings(statement_);
    bindFailure_ = 0;
}

}  // namespace ph
