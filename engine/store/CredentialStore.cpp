/*
 * Keeps named secrets in an SQLite table, each sealed with AES-GCM before it is written. Open
 * prepares everything in order: the folder, the key, the cipher made from it, the database file,
 * then three statements; a failure at any step returns before a store exists. Set seals and then
 * writes, while Get reads and then unseals, and both pass the key name as associated data, so the
 * two names must match. Set, Get and Erase each reuse their own prepared statement, under a guard
 * declared before the first bind.
 */
#include "engine/store/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/crypto/CryptoTypes.h"
#include "engine/crypto/SecureWipe.h"
#include "engine/store/CredentialKeyFile.h"

namespace ph {

namespace {

// Stored format: one row per key, the sealed value as nonce || cipher || tag
// under the install key, with the key name as associated data. Never change
// its meaning without a new format version and a reader for this one.
constexpr int FormatVersion = 1;

constexpr const char* CreateSql =
    "CREATE TABLE IF NOT EXISTS credential ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " sealed BLOB NOT NULL"
    ") WITHOUT ROWID;";

// A second write to the same key hits the primary key conflict and becomes an update; "excluded"
// is the row that could not be inserted, so its new sealed value replaces the old one.
constexpr std::string_view PutSql =
    "INSERT INTO credential (key, sealed) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET sealed = excluded.sealed;";
constexpr std::string_view GetSql = "SELECT sealed FROM credential WHERE key = ?1;";
constexpr std::string_view EraseSql = "DELETE FROM credential WHERE key = ?1;";

std::string Describe(std::string_view key) {
    return "credential '" + std::string(key) + "'";
}

// SQLite would create the file with the usual 0644 and give its -wal and -shm
// files the same mode; made first with 0600, all three stay owner-only.
Result<void> CreateOwnerOnly(const std::filesystem::path& file) {
    // With O_EXCL the call fails with EEXIST if the name is already taken, so a descriptor here
    // means this call made the file with the owner-only mode.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // An existing database is the usual case after the first start; its contents and mode stay as
    // they are.
    if (errno == EEXIST) return {};
    return Failure{"cannot create '" + file.string() +
                   "': " + std::generic_category().message(errno)};
}

}  // namespace

CredentialStore::CredentialStore(AesGcm cipher, SqliteDatabase database, SqliteStatement put,
                                 SqliteStatement get, SqliteStatement erase)
    : cipher_(std::move(cipher)),
      database_(std::move(database)),
      put_(std::move(put)),
      get_(std::move(get)),
      erase_(std::move(erase)) {}

Result<CredentialStore> CredentialStore::Open(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Failure{"cannot create the folder '" + folder.string() + "': " + error.message()};
    }
    auto key = LoadOrCreateCredentialKey(folder / KeyFileName);
    if (!key) return Failure{key.Error()};
    auto cipher = AesGcm::Create(*key);
    // Wiped before the cipher result is checked, so the raw key is cleared on the failure path
    // too.
    SecureWipe(*key);
    if (!cipher) return Failure{cipher.Error()};

    const auto file = folder / DatabaseFileName;
    // SQLite accepts the empty file as a new database.
    if (auto created = CreateOwnerOnly(file); !created) return Failure{created.Error()};
    auto database = SqliteDatabase::Open(file, FormatVersion, CreateSql);
    if (!database) return Failure{database.Error()};
    auto put = database->Prepare(PutSql);
    auto get = database->Prepare(GetSql);
    auto erase = database->Prepare(EraseSql);
    for (const auto* prepared : {&put, &get, &erase}) {
        if (!*prepared) return Failure{prepared->Error()};
    }
    return CredentialStore(std::move(*cipher), std::move(*database), std::move(*put),
                           std::move(*get), std::move(*erase));
}

Result<void> CredentialStore::Set(std::string_view key, std::string_view secret) {
    // Sealing comes before the statement is touched, so a failure here leaves any stored value
    // unchanged.
    auto sealed = cipher_.SealEnvelope(AsBytes(secret), AsBytes(key));
    if (!sealed) return Failure{"sealing " + Describe(key) + ": " + sealed.Error()};
    const SqliteStatement::ResetGuard reset(put_);
    put_.BindText(1, key);
    put_.BindBlob(2, *sealed);
    if (auto done = put_.Run(); !done) {
        return Failure{"writing " + Describe(key) + " to " + done.Error()};
    }
    return {};
}

Result<std::optional<std::string>> CredentialStore::Get(std::string_view key) {
    const SqliteStatement::ResetGuard reset(get_);
    get_.BindText(1, key);
    auto row = get_.Step();
    if (!row) return Failure{"reading " + Describe(key) + " from " + row.Error()};
    // No row is a success holding an empty optional, which keeps an absent key distinct from a
    // read failure.
    if (!*row) return std::optional<std::string>();
    // Result columns count from 0, while bound parameters count from 1.
    auto opened = cipher_.OpenEnvelope(get_.ColumnBlob(0), AsBytes(key));
    if (!opened) {
        return Failure{
            Describe(key) + " in '" + database_.File().string() +
            "' does not open (sealed under another install's key, or changed): " + opened.Error()};
    }
    std::string secret = AsText(*opened);
    SecureWipe(*opened);
    return std::optional<std::string>(std::move(secret));
}

Result<void> CredentialStore::Erase(std::string_view key) {
    const SqliteStatement::ResetGuard reset(erase_);
    erase_.BindText(1, key);
    // A DELETE that matches no row still completes normally, so an absent key reaches the success
    // return.
    if (auto done = erase_.Run(); !done) {
        return Failure{"erasing " + Describe(key) + " from " + done.Error()};
    }
    return {};
}

}  // namespace ph
