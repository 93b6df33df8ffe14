/*
 * Holds the one store that handles share, opening the default file when none is set. Replacing or
 * resetting the pointer destroys the previous store, so a reference from Current() must not be
 * kept across such a call.
 */
#include "game/data/PersistedStore.h"

#include <system_error>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/Settings.h"

namespace {

std::unique_ptr<ph::KeyValueStore>& InUse() {
    static std::unique_ptr<ph::KeyValueStore> store;
    return store;
}

std::unique_ptr<ph::KeyValueStore> OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    // A bare file name has an empty parent path, which create_directories could report as an
    // error, so that case skips the step.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw ph::Error("persisted store '" + file.string() +
                        "': cannot create its folder: " + error.message());
    }
    auto opened = ph::KeyValueStore::Open(file);
    if (!opened) throw ph::Error("persisted store: " + opened.Error());
    return std::make_unique<ph::KeyValueStore>(std::move(*opened));
}

}  // namespace

ph::KeyValueStore& PersistedStore::Current() {
    auto& store = InUse();
    if (!store) store = OpenFile(DefaultFile());
    return *store;
}

std::filesystem::path PersistedStore::DefaultFile() {
    return std::filesystem::path(ph::Settings::Current().userDir) / "prefs.db";
}

void PersistedStore::OpenAt(const std::filesystem::path& file) {
    // OpenFile finishes before the assignment replaces the old pointer, so a throw leaves the old
    // store in place; on success both stores are briefly open.
    InUse() = OpenFile(file);
}

void PersistedStore::UseForTests(std::unique_ptr<ph::KeyValueStore> store) {
    InUse() = std::move(store);
}

void PersistedStore::Reset() {
    InUse().reset();
}
