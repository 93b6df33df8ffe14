// engine/store: the persisted key-value store (whole numbers, decimals and
// text by key) and the protected credential store for the sign-in token.
// Built on SQLite, and on engine/crypto for the credentials; no SQLite type
// appears in these headers.
#pragma once

#include "engine/store/CredentialKeyFile.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreTypes.h"
