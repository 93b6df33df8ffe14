// A durable key-value write through KeyValueStore against a bare SQLite
// prepared-statement loop doing the same work (same table, same upsert, same
// journal and sync settings, same kind of file), in one binary so their
// ratio reads off one run.
//
//   BM_SetIntOurs / BM_SetIntBare        the pair to compare
//   BM_GetIntOurs / BM_GetIntBare        the same for a read
//   BM_SetIntBareFullSync                what an fsync per commit would cost

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/store/store.h"

namespace {

// A temporary folder for one benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "pairheap-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool Ok() const { return !path_.empty(); }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The same table and upsert the store uses; type 1 marks a whole number.
constexpr const char* BareSchema =
    "CREATE TABLE pref (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";
constexpr const char* BareUpsert =
    "INSERT INTO pref (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value;";
constexpr const char* BareSelect = "SELECT type, value FROM pref WHERE key = ?1;";

struct BareDatabase {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;

    bool Open(const std::filesystem::path& file, const char* synchronous) {
        const std::string pragmas =
            std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous + ";";
        return sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr) == SQLITE_OK &&
               sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(db, BareSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(db, BareUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert,
                                  nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(db, BareSelect, -1, SQLITE_PREPARE_PERSISTENT, &select,
                                  nullptr) == SQLITE_OK;
    }

    bool SetInt(const char* key, int value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int(upsert, 3, value);
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        return done;
    }

    ~BareDatabase() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
    }
};

void BM_SetIntOurs(benchmark::State& state) {
    BenchFolder folder;
    auto store = ph::KeyValueStore::Open(folder / "ours.db");
    if (!folder.Ok() || !store) {
        state.SkipWithError(store ? "no temporary folder" : store.Error().c_str());
        return;
    }
    std::int32_t i = 0;
    for (auto _ : state) {
        if (!store->SetInt("coins", ++i)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_SetIntOurs)->UseRealTime();

void BM_SetIntBare(benchmark::State& state) {
    BenchFolder folder;
    BareDatabase bare;
    if (!folder.Ok() || !bare.Open(folder / "bare.db", "NORMAL")) {
        state.SkipWithError("cannot set up the bare database");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (!bare.SetInt("coins", ++i)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_SetIntBare)->UseRealTime();

void BM_GetIntOurs(benchmark::State& state) {
    BenchFolder folder;
    auto store = ph::KeyValueStore::Open(folder / "ours.db");
    if (!folder.Ok() || !store || !store->SetInt("coins", 1250)) {
        state.SkipWithError("cannot set up the store");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins", 0));
}
BENCHMARK(BM_GetIntOurs)->UseRealTime();

void BM_GetIntBare(benchmark::State& state) {
    BenchFolder folder;
    BareDatabase bare;
    if (!folder.Ok() || !bare.Open(folder / "bare.db", "NORMAL") || !bare.SetInt("coins", 1250)) {
        state.SkipWithError("cannot set up the bare database");
        return;
    }
    for (auto _ : state) {
        sqlite3_bind_text(bare.select, 1, "coins", -1, SQLITE_STATIC);
        int value = 0;
        if (sqlite3_step(bare.select) == SQLITE_ROW && sqlite3_column_int(bare.select, 0) == 1) {
            value = sqlite3_column_int(bare.select, 1);
        }
        sqlite3_reset(bare.select);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetIntBare)->UseRealTime();

void BM_SetIntBareFullSync(benchmark::State& state) {
    BenchFolder folder;
    BareDatabase bare;
    if (!folder.Ok() || !bare.Open(folder / "full.db", "FULL")) {
        state.SkipWithError("cannot set up the bare database");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (!bare.SetInt("coins", ++i)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_SetIntBareFullSync)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
