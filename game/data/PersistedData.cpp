/*
 * Finds the store afresh for each handle access and turns bad text and failed writes into
 * exceptions that carry the key.
 */
#include "game/data/PersistedData.h"

#include "engine/core/Error.h"
#include "game/data/PersistedStore.h"

ph::KeyValueStore& PersistedData::Store() {
    return PersistedStore::Current();
}

void PersistedData::Fail(std::string_view problem) const {
    throw ph::Error("persisted value '" + key + "': " + std::string(problem));
}

void PersistedData::Check(const ph::Result<void>& written) const {
    // A failed write is just a returned result until it passes through here.
    if (!written) throw ph::Error("persisted value '" + key + "': " + written.Error());
}
