// crash_campaign: kills a process that is writing, again and again, at
// random moments, and checks after every kill that nothing written is lost.
//
//   crash_campaign game <kills> <crash_writer>
//   crash_campaign exe <kills> <pairheap>
//   crash_campaign server <kills> <pairheap-server> <settings template>
//
// game:   runs crash_writer on one save and SIGKILLs it. After each kill the
//         save opens through the game's own store, the SQLite file passes
//         "PRAGMA integrity_check", and every write the writer had reported
//         (in this run or any run before) is still there: the counters hold
//         at least their last reported value, and so does each progress key.
// exe:    runs the game itself, `pairheap --headless --plain --autoplay
//         --levels N --seed S`, on one player folder and SIGKILLs it, many
//         kills the moment the save's write-ahead log changes. After
//         each kill the save (<userDir>/prefs.db) passes the integrity
//         check and opens through the game's store, and the level it holds
//         is at least every level the game had printed as saved ("the save
//         is at level N", printed once the write has returned) and at least
//         what the save held after the kill before; a saved level of 5 or
//         more holds the hint's unlock, 10 or more the freeze's. The next
//         launch must start on what the kill left. Every so often a new
//         player starts, so play stays in the early levels the bot passes.
// server: runs pairheap-server on one data folder while a client registers
//         accounts and passes levels, and SIGKILLs it. After each kill the
//         database opens, passes the integrity check, every account whose
//         registration was answered exists, each holds at least the levels
//         whose passing was answered, and every balance equals its ledger.
//
// Kills fall at a random moment: mostly while writes go on, some during
// start-up. The seed is printed first; PAIRHEAP_CRASH_SEED repeats a run.
// Exit status 0 when every check held.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "game/data/IntData.h"
#include "game/data/PersistedStore.h"
#include "game/data/PlayerData.h"
#include "game/data/StringData.h"
#include "server/SqliteStore.h"
#include "server/Tokens.h"
#include "tests/apps/ServingPort.h"
#include "tests/engine/net/TestPki.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mt19937_64 rng;
int failures = 0;

void Fault(const std::string& what) {
    std::fprintf(stderr, "crash_campaign: FAULT: %s\n", what.c_str());
    ++failures;
}

// A child process whose standard output the campaign reads.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string buffered;

    static Child Spawn(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        Child child;
        child.pid = ::fork();
        if (child.pid < 0) std::abort();
        if (child.pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(fds[1]);
        child.out = fds[0];
        return child;
    }

    // Reads what is there within `waitMs`; false at end of output.
    bool Read(int waitMs) {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return true;
        char chunk[65536];
        const ssize_t n = ::read(out, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffered.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    // Whole lines read so far; a cut-off last line stays buffered.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = buffered.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(buffered.substr(start, end - start));
        buffered.erase(0, start);
        return lines;
    }

    // SIGKILL, then everything it had written before dying. The exit status.
    int Kill() {
        ::kill(pid, SIGKILL);
        while (Read(1000)) {
        }
        ::close(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

// "ok" from SQLite's own check of the whole file, or what it found.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return why;
    }
    std::string result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A kill moment: mostly while writing, now and then during start-up.
std::chrono::microseconds KillDelay(int writingMs) {
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
        return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(rng));
    return std::chrono::microseconds(std::uniform_int_distribution<int>(0, writingMs * 1000)(rng));
}

// ---- the game's save -------------------------------------------------------

int GameCampaign(int kills, const std::string& writer) {
    ph::test::TempFolder folder("ph-crash-game");
    const std::filesystem::path file = folder.Path() / "prefs.db";
    std::map<std::string, long long> counters;              // key -> least value
    std::map<std::pair<std::string, int>, long long> dict;  // entry -> least value
    std::map<std::string, long long> texts;                 // key -> least level in its text
    long long acknowledged = 0;
    for (int round = 0; round < kills && failures == 0; ++round) {
        Child child = Child::Spawn({writer, file.string()});
        const auto until = Clock::now() + KillDelay(80);
        while (Clock::now() < until) child.Read(1);
        const int status = child.Kill();
        if (!WIFSIGNALED(status))
            Fault("the writer ended by itself, status " + std::to_string(status));
        for (const std::string& line : child.TakeLines()) {
            std::istringstream in(line);
            std::string kind, key;
            in >> kind >> key;
            ++acknowledged;
            if (kind == "int") {
                long long v = 0;
                in >> v;
                counters[key] = v;
            } else if (kind == "dict") {
                int entry = 0;
                long long v = 0;
                in >> entry >> v;
                dict[{key, entry}] = v;
            } else if (kind == "text") {
                std::string word;
                long long v = 0;
                in >> word >> v;
                texts[key] = v;
            } else {
                Fault("unreadable report: " + line);
            }
        }
        if (!std::filesystem::exists(file)) continue;  // killed before the save was made

        const std::string integrity = IntegrityCheck(file);
        if (integrity != "ok")
            Fault("round " + std::to_string(round) + ": integrity: " + integrity);
        try {
            PersistedStore::OpenAt(file);
            for (const auto& [key, least] : counters) {
                const int now = IntData(key, -1).Value();
                if (now < least)
                    Fault(key + " holds " + std::to_string(now) + ", reported " +
                          std::to_string(least));
            }
            const auto stored = PlayerData::FailedCountDic().Value();
            for (const auto& [entry, least] : dict) {
                const int* now = stored.Find(entry.second);
                if (!now || *now < least)
                    Fault("FailedCountDic[" + std::to_string(entry.second) + "] lost " +
                          std::to_string(least));
            }
            for (const auto& [key, least] : texts) {
                const std::string now = StringData(key, "<absent>").Value();
                if (now.rfind("level ", 0) != 0 || std::stoll(now.substr(6)) < least)
                    Fault(key + " holds '" + now + "', reported 'level " + std::to_string(least) +
                          "'");
            }
        } catch (const std::exception& e) {
            Fault(std::string("the save does not open: ") + e.what());
        }
        PersistedStore::Reset();
    }
    std::printf("game: %d kills, %lld acknowledged writes, %zu progress keys kept, %s\n", kills,
                acknowledged, texts.size(), failures == 0 ? "nothing lost" : "FAULTS");
    return failures == 0 ? 0 : 1;
}

// ---- the game executable ----------------------------------------------------

// "...; the save is at level N" from the game's line at the end of a game.
std::optional<int> SavedLevelOf(const std::string& line) {
    static constexpr std::string_view Marker = "; the save is at level ";
    const auto at = line.find(Marker);
    if (line.rfind("pairheap: level ", 0) != 0 || at == std::string::npos) return std::nullopt;
    try {
        return std::stoi(line.substr(at + Marker.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A file's size and change time, to see a write land; {-1, 0} when absent.
std::pair<long long, long long> FileStamp(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {-1, 0};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

// Milliseconds since `from`.
double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

int ExeCampaign(int kills, const std::string& game) {
    ph::test::TempFolder folder("ph-crash-exe");
    constexpr int LevelsPerRun = 3;
    // A new player once the save is this far: later levels are long, and the
    // bot fails more of them.
    constexpr int NewPlayerAtLevel = 25;
    int player = 0;
    std::filesystem::path userDir;
    int floor = 1;       // the least level the save may hold
    int lastStored = 1;  // what the save held after the last kill
    auto newPlayer = [&] {
        userDir = folder.Path() / ("player-" + std::to_string(++player));
        std::filesystem::create_directories(userDir);
        ::setenv("PAIRHEAP_USER_DIR", userDir.c_str(), 1);
        floor = lastStored = 1;
    };
    newPlayer();

    // Real milliseconds of a whole run, as the runs that ended by themselves
    // took; the kills fall within it.
    double runMs = 600;
    long long acknowledged = 0, atWrite = 0, completed = 0, ahead = 0;
    int killed = 0, whole = 0;
    int highest = 1;
    for (int round = 0; killed < kills && failures == 0; ++round) {
        // Now and then a run is left to its end: it must start on what the
        // kills left, play its levels and end cleanly; it also times a run.
        const bool toTheEnd = round % 25 == 0;
        const auto seed = std::uniform_int_distribution<int>(1, 1'000'000)(rng);
        Child child = Child::Spawn({game, "--headless", "--plain", "--autoplay", "--levels",
                                    std::to_string(LevelsPerRun), "--seed", std::to_string(seed)});
        const auto started = Clock::now();
        std::vector<int> saved;  // the levels the game said it had saved
        bool open = true;
        auto take = [&] {
            for (const std::string& line : child.TakeLines())
                if (const auto level = SavedLevelOf(line)) saved.push_back(*level);
        };
        auto readUntil = [&](double ms) {
            const auto until =
                started + std::chrono::microseconds(static_cast<long long>(ms * 1000));
            while (open && Clock::now() < until) {
                open = child.Read(1);
                take();
            }
        };
        const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
        if (toTheEnd) {
            ++whole;
            readUntil(120'000);
            if (open) Fault("round " + std::to_string(round) + ": the game did not end");
        } else if (pick == 0) {
            // During start-up: opening the save, the first writes.
            readUntil(std::uniform_real_distribution<double>(0, 60)(rng));
        } else if (pick <= 3) {
            readUntil(std::uniform_real_distribution<double>(0, runMs * 1.1)(rng));
        } else {
            // While it writes: from a random moment on, watch the save's
            // write-ahead log (every commit appends to it) and kill the
            // moment it changes, in the middle of the write or just after.
            readUntil(std::uniform_real_distribution<double>(0, runMs)(rng));
            const std::filesystem::path wal = userDir / "prefs.db-wal";
            const auto before = FileStamp(wal);
            const auto giveUp = Clock::now() + std::chrono::seconds(5);
            bool changed = false;
            while (open && !changed && Clock::now() < giveUp) {
                open = child.Read(0);
                take();
                changed = FileStamp(wal) != before;
            }
            if (changed) ++atWrite;
        }
        const int status = child.Kill();
        take();
        if (toTheEnd && static_cast<int>(saved.size()) != LevelsPerRun)
            Fault("round " + std::to_string(round) + ": a whole run ended " +
                  std::to_string(saved.size()) + " games, not " + std::to_string(LevelsPerRun));
        if (WIFSIGNALED(status) && (toTheEnd || WTERMSIG(status) != SIGKILL))
            Fault("round " + std::to_string(round) + ": the game died of signal " +
                  std::to_string(WTERMSIG(status)));
        if (WIFSIGNALED(status)) ++killed;
        if (!WIFSIGNALED(status)) {
            if (!toTheEnd) ++completed;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                Fault("round " + std::to_string(round) + ": the game ended with status " +
                      std::to_string(status));
            runMs =
                whole == 1 && toTheEnd ? MsSince(started) : 0.8 * runMs + 0.2 * MsSince(started);
        }
        for (int level : saved) {
            ++acknowledged;
            floor = std::max(floor, level);
        }

        const std::filesystem::path file = userDir / "prefs.db";
        if (!std::filesystem::exists(file)) {
            if (!saved.empty()) Fault("the save is gone after the game reported level saves");
            continue;  // killed before the save was made
        }
        const std::string integrity = IntegrityCheck(file);
        if (integrity != "ok")
            Fault("round " + std::to_string(round) + ": integrity: " + integrity);
        int stored = 0;
        try {
            PersistedStore::OpenAt(file);
            stored = PlayerData::CurLevel().Value();
            const bool remind = PlayerData::IsUnlockRemind().Value();
            const bool freeze = PlayerData::IsUnlockFreeze().Value();
            if (stored < floor)
                Fault("round " + std::to_string(round) + ": the save is at level " +
                      std::to_string(stored) + ", the game had saved level " +
                      std::to_string(floor));
            if (stored < lastStored)
                Fault("round " + std::to_string(round) + ": the save went back from level " +
                      std::to_string(lastStored) + " to " + std::to_string(stored));
            // The step onto level 5 unlocks the hint, onto 10 the freeze,
            // and no later step does: a save that holds the level without
            // its unlock has lost the unlock for good.
            if ((stored >= 5 && !remind) || (stored >= 10 && !freeze))
                Fault("round " + std::to_string(round) + ": the save is at level " +
                      std::to_string(stored) + " without its unlock");
            // The kill fell after a level's write and before the game said so.
            if (stored > floor) ++ahead;
        } catch (const std::exception& e) {
            Fault(std::string("the save does not open: ") + e.what());
        }
        PersistedStore::Reset();
        lastStored = std::max(lastStored, stored);
        highest = std::max(highest, stored);
        if (stored >= NewPlayerAtLevel) newPlayer();
    }
    std::printf(
        "exe: %d kills (%lld the moment the save was written, %lld between a level's write and its "
        "report), %d whole runs, %lld runs ended before their kill, %lld level saves "
        "acknowledged, %d players, highest level %d, %s\n",
        killed, atWrite, ahead, whole, completed, acknowledged, player, highest,
        failures == 0 ? "nothing lost" : "FAULTS");
    return failures == 0 ? 0 : 1;
}

// ---- the server's database -------------------------------------------------

constexpr const char* CrashKeyHex =
    "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

ph::Bytes Key() {
    ph::Bytes key;
    const std::string hex = CrashKeyHex;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        key.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return key;
}

std::int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct KnownAccount {
    std::string secret;
    std::int32_t level = 1;  // the least level its answered passes prove
};

// Registers accounts and passes their levels until the server goes away;
// every answered write is recorded in `accounts`.
void Play(int port, const std::string& caFile, std::vector<KnownAccount>& accounts,
          std::atomic<bool>& stop) {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    const ph::Bytes key = Key();
    auto post = [&](const char* path, nlohmann::ordered_json body) -> nlohmann::json {
        body["Ts"] = WallMs();
        const std::string sealed =
            ph::Base64Encode(ph::AesGcmSealEnvelope(key, ph::AsBytes(body.dump())).Value());
        auto res = client.Post(path, sealed, "text/plain");
        if (!res || res->status != 200) return nullptr;
        return nlohmann::json::parse(res->body, nullptr, false);
    };
    while (!stop) {
        nlohmann::ordered_json reg;
        reg["N1"] = 1;
        reg["Cc"] = "US";
        const auto answer = post("/tova/register", reg);
        if (!answer.is_object() || !answer.contains("Token")) return;
        const std::string token = answer["Token"];
        accounts.push_back({token.substr(token.find('.') + 1), 1});
        for (int pass = 0; pass < 5 && !stop; ++pass) {
            nlohmann::ordered_json reward;
            reward["Token"] = accounts.back().secret;
            reward["RewardId"] = accounts.back().level;
            reward["Mutiple"] = 1;
            if (!post("/tova/reward", reward).is_object()) return;
            ++accounts.back().level;
        }
    }
}

int ServerCampaign(int kills, const std::string& server, const std::string& templateFile) {
    ph::test::TestPki pki;
    ph::test::TempFolder folder("ph-crash-server");
    const std::filesystem::path data = folder.Path() / "data";
    std::ifstream in(templateFile);
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        std::fprintf(stderr, "crash_campaign: %s is not a settings file\n", templateFile.c_str());
        return 2;
    }
    settings["port"] = 0;
    settings["tlsCertFile"] = pki.CertFile().string();
    settings["tlsKeyFile"] = pki.KeyFile().string();
    settings["dataDir"] = data.string();
    settings["serverKey"] = CrashKeyHex;
    settings["serverKeyFile"] = "";
    settings["accessLog"] = "";
    settings["threads"] = 4;
    settings["perAddress"] = {{"perMinute", 1e9}, {"burst", 1e9}};
    settings["perAccount"] = {{"perMinute", 1e9}, {"burst", 1e9}};
    const std::filesystem::path settingsFile = folder.Path() / "server.json";
    std::ofstream(settingsFile) << settings.dump(2);

    std::vector<KnownAccount> accounts;
    long long answered = 0;
    for (int round = 0; round < kills && failures == 0; ++round) {
        Child child = Child::Spawn({server, "--settings", settingsFile.string()});
        const std::size_t before = accounts.size();
        long long levelsBefore = 0;
        for (const auto& a : accounts) levelsBefore += a.level;
        // Wait for "serving on https://host:port", unless this kill falls in start-up.
        const bool inStartUp = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
        int port = 0;
        std::atomic<bool> stop{false};
        std::thread player;
        if (inStartUp) {
            const auto until = Clock::now() + KillDelay(0);
            while (Clock::now() < until) child.Read(1);
        } else {
            const auto give = Clock::now() + std::chrono::seconds(20);
            while (port == 0 && Clock::now() < give && child.Read(5))
                port = ph::test::ServingPort(child.buffered);
            if (port == 0) Fault("the server did not start: " + child.buffered);
            player = std::thread([&] { Play(port, pki.CaFile().string(), accounts, stop); });
            std::this_thread::sleep_for(KillDelay(400));
        }
        child.Kill();
        stop = true;
        if (player.joinable()) player.join();
        long long levelsAfter = 0;
        for (const auto& a : accounts) levelsAfter += a.level;
        answered += static_cast<long long>(accounts.size() - before) + (levelsAfter - levelsBefore);

        const std::filesystem::path db = data / "pairheap-server.db";
        if (!std::filesystem::exists(db)) continue;
        const std::string integrity = IntegrityCheck(db);
        if (integrity != "ok")
            Fault("round " + std::to_string(round) + ": integrity: " + integrity);
        auto store = ph::server::SqliteStore::Open(data);
        if (!store) {
            Fault("the database does not open: " + store.Error());
            continue;
        }
        for (const KnownAccount& known : accounts) {
            auto found = (*store)->FindByTokenHash(ph::server::HashSecret(known.secret));
            if (!found || !*found) {
                Fault("an answered registration is gone");
                continue;
            }
            const ph::server::Account& a = **found;
            if (a.level < known.level)
                Fault("account " + std::to_string(a.id) + " is at level " +
                      std::to_string(a.level) + ", answered up to " + std::to_string(known.level));
            const std::pair<ph::server::Currency, std::int64_t> balances[] = {
                {ph::server::Currency::Usd, a.usd},
                {ph::server::Currency::Coins, a.coins},
                {ph::server::Currency::Strength, a.strength}};
            for (const auto& [currency, balance] : balances) {
                auto sum = (*store)->LedgerSum(a.id, currency);
                if (!sum || *sum != balance)
                    Fault("account " + std::to_string(a.id) +
                          ": a balance differs from its ledger");
            }
        }
    }
    std::printf("server: %d kills, %lld answered writes, %zu accounts kept, %s\n", kills, answered,
                accounts.size(), failures == 0 ? "nothing lost" : "FAULTS");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 4 || (mode != "game" && mode != "exe" && mode != "server") ||
        (mode == "server" && argc < 5)) {
        std::fprintf(
            stderr,
            "usage: crash_campaign game <kills> <crash_writer>\n"
            "       crash_campaign exe <kills> <pairheap>\n"
            "       crash_campaign server <kills> <pairheap-server> <settings template>\n");
        return 2;
    }
    std::uint64_t seed = std::random_device()();
    if (const char* given = std::getenv("PAIRHEAP_CRASH_SEED"))
        seed = std::strtoull(given, nullptr, 10);
    rng.seed(seed);
    std::printf("crash_campaign %s: seed %llu\n", mode.c_str(),
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    ::signal(SIGPIPE, SIG_IGN);
    const int kills = std::atoi(argv[2]);
    if (mode == "game") return GameCampaign(kills, argv[3]);
    if (mode == "exe") return ExeCampaign(kills, argv[3]);
    return ServerCampaign(kills, argv[3], argv[4]);
}
