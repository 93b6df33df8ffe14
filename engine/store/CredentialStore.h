#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/AesGcm.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace ph {

// Protected storage for the sign-in token and other credentials.
//
// Values are sealed with AES-256-GCM under a per-install key kept in its own
// owner-only file, and stored as nonce || cipher text || tag in a database of
// their own beside it, so nothing is ever written in the clear and the
// key-value store's DeleteAll or debug listing never touches them. The key
// name is bound into each seal, so a value copied to another key does not
// open. Nothing here logs, and failures never quote a secret.
// Used from one thread at a time.
class CredentialStore {
public:
    // Name of the key file inside the folder.
    static constexpr std::string_view KeyFileName = "credential.key";
    // Name of the database file inside the folder.
    static constexpr std::string_view DatabaseFileName = "credential.db";

    // Opens the credentials kept in `folder` (the user folder), creating the
    // folder, the key file (mode 0600) and the database (mode 0600) when
    // missing. A key file others may read or of the wrong size, or a database
    // that cannot be used, is a failure naming the file, left as it is.
    static Result<CredentialStore> Open(const std::filesystem::path& folder);

    // Seals `secret` and stores it at `key`, replacing any value; committed on success.
    Result<void> Set(std::string_view key, std::string_view secret);

    // The secret at `key`, or nothing when absent. A stored value that does
    // not open (other install's key, changed or moved bytes) is a failure the
    // caller treats as absent, e.g. by signing in again; it is left in place.
    Result<std::optional<std::string>> Get(std::string_view key);

    // Removes the value at `key`; removing an absent key succeeds.
    Result<void> Erase(std::string_view key);

private:
    CredentialStore(AesGcm cipher, SqliteDatabase database, SqliteStatement put,
                    SqliteStatement get, SqliteStatement erase);

    AesGcm cipher_;
    // Declared before the statements so they are finalised before it closes.
    SqliteDatabase database_;
    SqliteStatement put_;
    SqliteStatement get_;
    SqliteStatement erase_;
};

}  // namespace ph
