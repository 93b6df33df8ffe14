#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreTypes.h"

namespace ph {

// The game's persisted settings and progress: 32-bit whole numbers, 32-bit
// decimals and text, by text key, in one SQLite file in the user folder.
//
// A key holds one value, and the value keeps the type it was written as:
// writing another type replaces it, and reading a key as a type other than
// the stored one gives the caller's default, as if the key were absent. That
// makes a mismatch show up as a default, never as a reinterpreted number.
//
// Every write is committed when the call returns and survives the process
// being killed straight after. Keys are any text (quotes, SQL, empty) and are
// only ever bound as parameters. Used from one thread at a time.
class KeyValueStore {
public:
    // Opens the store kept in `file`, creating the file and missing folders.
    // A file that is not a store, is locked by another process, comes from a
    // newer game, or cannot be opened is a failure naming it, left untouched.
    static Result<KeyValueStore> Open(const std::filesystem::path& file);

    // The whole number at `key`, or `fallback` when absent, of another type, or unreadable.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    // The decimal at `key`, or `fallback` when absent, of another type, or unreadable.
    float GetFloat(std::string_view key, float fallback) const;
    // The text at `key`, or `fallback` when absent, of another type, or unreadable.
    std::string GetString(std::string_view key, std::string_view fallback) const;
    // True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    // The value at `key` with its type, nothing when absent, or why it could not be read.
    Result<std::optional<StoreValue>> Read(std::string_view key) const;
    // Every key, in byte order, for the debug overlay.
    Result<std::vector<std::string>> Keys() const;

    // Stores a whole number at `key`, replacing any value; committed on success.
    Result<void> SetInt(std::string_view key, std::int32_t value);
    // Stores a decimal at `key`, replacing any value; committed on success.
    Result<void> SetFloat(std::string_view key, float value);
    // Stores text at `key`, replacing any value; committed on success.
    Result<void> SetString(std::string_view key, std::string_view value);
    // Removes `key` and its value; removing an absent key succeeds.
    Result<void> DeleteKey(std::string_view key);
    // Removes every key of this store (the credential store is separate).
    Result<void> DeleteAll();

    // The file this store lives in.
    const std::filesystem::path& File() const { return database_.File(); }

private:
    KeyValueStore(SqliteDatabase database, SqliteStatement write, SqliteStatement read,
                  SqliteStatement erase, SqliteStatement eraseAll, SqliteStatement keys);

    // Runs the bound write of `key` and names the key if it fails.
    Result<void> CommitWrite(std::string_view key);

    // Declared first so the statements are finalised before the connection closes.
    SqliteDatabase database_;
    SqliteStatement write_;
    // Reading leaves the stored data alone; stepping a statement is not a
    // change a caller of a getter should have to know about.
    mutable SqliteStatement read_;
    SqliteStatement erase_;
    SqliteStatement eraseAll_;
    mutable SqliteStatement keys_;
};

}  // namespace ph
