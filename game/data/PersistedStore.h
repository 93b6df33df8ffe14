// PersistedStore: which key-value store the persisted handles read and write.
// The game has one save, opened the first time a handle touches it and kept
// for the run; tests and tools point the handles at a store of their own.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/KeyValueStore.h"

// The process-wide store behind every PersistedData handle. Handles look it
// up on each access, so swapping it moves every handle (and the static
// holders' handles) to the new store at once.
class PersistedStore {
public:
    // The store in use; opens DefaultFile() on first use (creating its folder).
    // A store that cannot be opened raises ph::Error with the store's message:
    // the game cannot go on without its save. Valid until the next
    // UseForTests, OpenAt or Reset.
    static ph::KeyValueStore& Current();

    // Where the game keeps its save: "prefs.db" in the settings' user folder.
    static std::filesystem::path DefaultFile();

    // Opens the store at `file` (creating missing folders) and uses it from
    // now on; raises ph::Error naming the file if it cannot be opened, leaving
    // the store in use as it was.
    static void OpenAt(const std::filesystem::path& file);

    // Uses `store` from now on (tests); null is the same as Reset().
    static void UseForTests(std::unique_ptr<ph::KeyValueStore> store);

    // Closes the store in use; the next Current() opens DefaultFile() again.
    static void Reset();
};
