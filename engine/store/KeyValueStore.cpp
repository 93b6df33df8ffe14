/*
 * Keeps typed values by text key in one SQLite table, through five statements that Open prepares
 * once and every later call reuses. Each setter binds key, type number and value, then leaves the
 * run to CommitWrite. The typed getters go through GetAs to Read, which steps the select and has
 * Decode check the row. A ResetGuard in each operation unbinds its statement before the next use.
 * Failures come back naming the key or the file, except from the typed getters and HasKey, which
 * turn them into the fallback or false.
 */
#include "engine/store/KeyValueStore.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace ph {

namespace {

// The stored format. Each row holds its type beside its value, so a value
// reads back as the type it was written as. These numbers are in files on
// players' devices: never reuse or renumber one; add a new format version and
// a reader for the old one instead.
constexpr int FormatVersion = 1;
enum class StoredType : std::int64_t { Int = 1, Float = 2, Text = 3 };

// The value column has no declared type on purpose: SQLite then stores what was bound without
// converting it. Under an INTEGER column the float 2.0 would be kept as the integer 2, and Decode
// would refuse it as a mismatch.
constexpr const char* CreateSql =
    "CREATE TABLE IF NOT EXISTS pref ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID;";

// Last-write-wins on the key; the type column is replaced with the value.
constexpr std::string_view WriteSql =
    "INSERT INTO pref (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value;";
constexpr std::string_view ReadSql = "SELECT type, value FROM pref WHERE key = ?1;";
constexpr std::string_view EraseSql = "DELETE FROM pref WHERE key = ?1;";
constexpr std::string_view EraseAllSql = "DELETE FROM pref;";
constexpr std::string_view KeysSql = "SELECT key FROM pref ORDER BY key;";

std::string Describe(std::string_view key) {
    return "key '" + std::string(key) + "'";
}

// A row only counts when its value is stored the way its type says; anything
// else was edited outside the game and is reported, not guessed at.
std::optional<StoreValue> Decode(const SqliteStatement& row) {
    using Kind = SqliteStatement::Kind;
    // The enum has a fixed underlying type, so casting an unknown number such as 9 is well
    // defined; it matches no case and ends at the last return.
    const auto type = static_cast<StoredType>(row.ColumnInt(0));
    // Taken before the value is read, because SQLite no longer promises a meaningful column type
    // once a read has converted the value.
    const Kind kind = row.ColumnKind(1);
    switch (type) {
        case StoredType::Int: {
            if (kind != Kind::Integer) return std::nullopt;
            const std::int64_t value = row.ColumnInt(1);
            // SQLite integers are 64-bit. Without this check an edited 2147483648 would wrap to
            // -2147483648 instead of being reported.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return StoreValue(static_cast<std::int32_t>(value));
        }
        case StoredType::Float:
            // SQLite keeps a NaN as NULL; it is the one float written that way.
            if (kind == Kind::Null) return StoreValue(std::numeric_limits<float>::quiet_NaN());
            if (kind != Kind::Real) return std::nullopt;
            // Loses nothing for values from SetFloat: they were widened from float to double, and
            // narrowing gives the same float back.
            return StoreValue(static_cast<float>(row.ColumnDouble(1)));
        case StoredType::Text:
            if (kind != Kind::Text) return std::nullopt;
            return StoreValue(std::string(row.ColumnText(1)));
    }
    return std::nullopt;
}

// An unreadable row, an absent key and a value of another type all end in the fallback. T must be
// exactly one of the StoreValue alternatives, and nothing is converted: after SetFloat("x", 2),
// GetInt("x", 7) gives 7.
template <typename T>
T GetAs(const KeyValueStore& store, std::string_view key, T fallback) {
    auto read = store.Read(key);
    if (!read || !read->has_value()) return fallback;
    if (const T* value = std::get_if<T>(&**read)) return *value;
    return fallback;
}

}  // namespace

// Moving the database moves only the owning pointer. The connection stays at its address, so
// statements prepared on it before the move remain valid.
KeyValueStore::KeyValueStore(SqliteDatabase database, SqliteStatement write, SqliteStatement read,
                             SqliteStatement erase, SqliteStatement eraseAll, SqliteStatement keys)
    : database_(std::move(database)),
      write_(std::move(write)),
      read_(std::move(read)),
      erase_(std::move(erase)),
      eraseAll_(std::move(eraseAll)),
      keys_(std::move(keys)) {}

Result<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    auto database = SqliteDatabase::Open(file, FormatVersion, CreateSql);
    if (!database) return Failure{database.Error()};
    // SQLite checks a statement against the schema when preparing it, so the table must exist by
    // now; SqliteDatabase::Open has seen to that.
    auto write = database->Prepare(WriteSql);
    auto read = database->Prepare(ReadSql);
    auto erase = database->Prepare(EraseSql);
    auto eraseAll = database->Prepare(EraseAllSql);
    auto keys = database->Prepare(KeysSql);
    for (const auto* prepared : {&write, &read, &erase, &eraseAll, &keys}) {
        if (!*prepared) return Failure{prepared->Error()};
    }
    return KeyValueStore(std::move(*database), std::move(*write), std::move(*read),
                         std::move(*erase), std::move(*eraseAll), std::move(*keys));
}

Result<std::optional<StoreValue>> KeyValueStore::Read(std::string_view key) const {
    // Declared before the bind so that every return path, failures included, drops the borrowed
    // key and ends the read.
    const SqliteStatement::ResetGuard reset(read_);
    read_.BindText(1, key);
    auto row = read_.Step();
    if (!row) return Failure{"reading " + Describe(key) + " from " + row.Error()};
    if (!*row) return std::optional<StoreValue>();
    // Decode copies any text into its own string, so the result outlives the reset that runs on
    // return.
    auto value = Decode(read_);
    if (!value) {
        return Failure{"reading " + Describe(key) + " from '" + File().string() +
                       "': the stored value does not match its type"};
    }
    return value;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return GetAs(*this, key, fallback);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    return GetAs(*this, key, fallback);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    return GetAs(*this, key, std::string(fallback));
}

// Looks only for a row and never decodes it, so a key whose value does not match its type counts
// as present although the getters give their fallback. False can also mean that the lookup failed;
// Read tells the two apart.
bool KeyValueStore::HasKey(std::string_view key) const {
    const SqliteStatement::ResetGuard reset(read_);
    read_.BindText(1, key);
    auto row = read_.Step();
    return row.Ok() && *row;
}

Result<std::vector<std::string>> KeyValueStore::Keys() const {
    const SqliteStatement::ResetGuard reset(keys_);
    std::vector<std::string> keys;
    for (;;) {
        auto row = keys_.Step();
        if (!row) return Failure{"listing the keys of " + row.Error()};
        if (!*row) return keys;
        // The column's text is valid only until the next Step, so each key is copied here.
        keys.emplace_back(keys_.ColumnText(0));
    }
}

// Expects all three parameters bound and the caller's ResetGuard on write_ still alive, since it
// does not reset the statement itself.
Result<void> KeyValueStore::CommitWrite(std::string_view key) {
    if (auto done = write_.Run(); !done) {
        return Failure{"writing " + Describe(key) + " to " + done.Error()};
    }
    return {};
}

Result<void> KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    const SqliteStatement::ResetGuard reset(write_);
    write_.BindText(1, key);
    write_.BindInt(2, static_cast<std::int64_t>(StoredType::Int));
    write_.BindInt(3, value);
    return CommitWrite(key);
}

Result<void> KeyValueStore::SetFloat(std::string_view key, float value) {
    const SqliteStatement::ResetGuard reset(write_);
    write_.BindText(1, key);
    write_.BindInt(2, static_cast<std::int64_t>(StoredType::Float));
    // A NaN reaches the table as NULL beside the Float type, the one pairing with NULL that Decode
    // accepts.
    write_.BindDouble(3, value);
    return CommitWrite(key);
}

Result<void> KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const SqliteStatement::ResetGuard reset(write_);
    write_.BindText(1, key);
    write_.BindInt(2, static_cast<std::int64_t>(StoredType::Text));
    write_.BindText(3, value);
    return CommitWrite(key);
}

Result<void> KeyValueStore::DeleteKey(std::string_view key) {
    const SqliteStatement::ResetGuard reset(erase_);
    erase_.BindText(1, key);
    if (auto done = erase_.Run(); !done) {
        return Failure{"deleting " + Describe(key) + " from " + done.Error()};
    }
    return {};
}

// A single statement, so either every row goes or none does. The table and the file's format
// number stay, and the store can be written again at once.
Result<void> KeyValueStore::DeleteAll() {
    const SqliteStatement::ResetGuard reset(eraseAll_);
    if (auto done = eraseAll_.Run(); !done) {
        return Failure{"deleting every key from " + done.Error()};
    }
    return {};
}

}  // namespace ph
