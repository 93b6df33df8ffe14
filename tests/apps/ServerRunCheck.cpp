// The game executable against the real game server over HTTPS on loopback.
//
//   pairheap_server_run_check <pairheap> <pairheap-server> <devcert> <server settings>
//
// Makes development certificates and an envelope key with scripts/devcert in
// a fresh folder, starts pairheap-server there on a free port with a fresh
// database and a reward table of its own, and runs the bot twice:
//
//   pairheap --headless --autoplay --levels 3 --seed 1 --report <file>
//
// The first run registers (after the time request), the second signs in
// again with the stored token. Each run costs one point of strength per
// game and reports every passed level, and the server credits the level's
// reward. After each run the report and the server's database must agree:
// one account, the id the game stored, the server's level count, cash,
// coins and strength as the rewards and games make them, every balance
// equal to its ledger, and the ledger lines themselves. Exit status 0 when
// every check held; the folder is kept (and named) when one did not.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/apps/ServingPort.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

void Check(bool held, const std::string& what) {
    if (held) return;
    std::fprintf(stderr, "server_run_check: FAILED: %s\n", what.c_str());
    ++failures;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `args` with its standard output and error going to `log`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (!out) std::_Exit(126);
        ::dup2(::fileno(out), STDOUT_FILENO);
        ::dup2(::fileno(out), STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

// The exit status of `pid`, or -1 when it did not exit normally.
int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One level's reward: what the server's table pays when the level is reported.
struct Reward {
    int type = 0;  // 1 coins, 2 cash in cents, 4 strength
    int amount = 0;
};
// Levels 1 to 8, each a rule of its own; more levels than two runs can pass.
const std::map<int, Reward> Rewards{{1, {2, 150}}, {2, {4, 2}}, {3, {1, 20}},  {4, {2, 250}},
                                    {5, {1, 30}},  {6, {4, 1}}, {7, {2, 100}}, {8, {1, 10}}};
constexpr int MaxStrength = 10;
// Coins the game's own record starts with before any reward (UserInfo).
constexpr int StartingCoins = 2000;

// What the server holds of its one account.
struct ServerAccount {
    int accounts = 0;
    long long id = 0, level = 0, usd = 0, coins = 0, strength = 0, loginDays = 0;
    std::map<std::string, long long> ledgerSum;              // currency -> sum of its lines
    std::map<std::string, std::vector<long long>> byReason;  // reason -> deltas
};

ServerAccount ReadServer(const fs::path& db) {
    ServerAccount s;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Check(false, "the server's database does not open: " + db.string());
        sqlite3_close(handle);
        return s;
    }
    auto each = [&](const char* sql, auto row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            Check(false, std::string("query failed: ") + sqlite3_errmsg(handle));
            return;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
        sqlite3_finalize(stmt);
    };
    auto text = [](sqlite3_stmt* stmt, int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    each("SELECT count(*) FROM accounts",
         [&](sqlite3_stmt* st) { s.accounts = sqlite3_column_int(st, 0); });
    each("SELECT id, level, usd, coins, strength, login_days FROM accounts ORDER BY id LIMIT 1",
         [&](sqlite3_stmt* st) {
             s.id = sqlite3_column_int64(st, 0);
             s.level = sqlite3_column_int64(st, 1);
             s.usd = sqlite3_column_int64(st, 2);
             s.coins = sqlite3_column_int64(st, 3);
             s.strength = sqlite3_column_int64(st, 4);
             s.loginDays = sqlite3_column_int64(st, 5);
         });
    each("SELECT currency, delta, reason FROM ledger ORDER BY id", [&](sqlite3_stmt* st) {
        s.ledgerSum[text(st, 0)] += sqlite3_column_int64(st, 1);
        s.byReason[text(st, 2)].push_back(sqlite3_column_int64(st, 1));
    });
    sqlite3_close(handle);
    return s;
}

// What the two sides must hold once `passed` levels and `games` games are done.
struct Expected {
    long long usd = 0, coins = 0, strength = MaxStrength;
};

Expected After(int passed, int games) {
    Expected e;
    e.strength -= games;
    for (int level = 1; level <= passed; ++level) {
        const auto it = Rewards.find(level);
        if (it == Rewards.end()) continue;
        (it->second.type == 2   ? e.usd
         : it->second.type == 1 ? e.coins
                                : e.strength) += it->second.amount;
    }
    return e;
}

// One run of the game; its report, or null when there is none.
nlohmann::json Play(const std::string& game, const fs::path& folder, int run) {
    const fs::path report = folder / ("report-" + std::to_string(run) + ".json");
    const fs::path log = folder / ("game-" + std::to_string(run) + ".log");
    const pid_t pid = Spawn({game, "--headless", "--autoplay", "--levels", "3", "--seed", "1",
                             "--report", report.string()},
                            log);
    const int status = Wait(pid);
    const std::string output = ReadFile(log);
    std::printf("--- run %d (exit status %d)\n%s", run, status, output.c_str());
    Check(status == 0,
          "run " + std::to_string(run) + " ended with status " + std::to_string(status));
    auto json = nlohmann::json::parse(ReadFile(report), nullptr, false);
    Check(json.is_object(), "run " + std::to_string(run) + " wrote no readable report");
    return json.is_object() ? json : nlohmann::json();
}

template <typename T>
T Get(const nlohmann::json& json, const char* name, T fallback) {
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: pairheap_server_run_check <pairheap> <pairheap-server> <devcert> "
                     "<server settings>\n");
        return 2;
    }
    const std::string game = argv[1], server = argv[2], devcert = argv[3];
    ::signal(SIGPIPE, SIG_IGN);

    std::string pattern = (fs::temp_directory_path() / "ph-server-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path folder = pattern;

    // The development certificates and key, as scripts/play makes them.
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    if (Wait(Spawn({"/bin/bash", devcert}, folder / "devcert.log")) != 0) {
        std::fprintf(stderr, "server_run_check: devcert failed:\n%s",
                     ReadFile(folder / "devcert.log").c_str());
        return 1;
    }
    const fs::path certs = folder / "state" / "pairheap" / "devcert";
    std::string key = ReadFile(certs / "envelope.key");
    while (!key.empty() && (key.back() == '\n' || key.back() == ' ')) key.pop_back();

    // The server's settings: the shipped file with this run's folder, a free
    // port, a strength large enough for six games and a reward per level.
    nlohmann::json settings = nlohmann::json::parse(ReadFile(argv[4]), nullptr, false);
    if (!settings.is_object()) {
        std::fprintf(stderr, "server_run_check: %s is not a settings file\n", argv[4]);
        return 2;
    }
    settings["port"] = 0;
    settings["tlsCertFile"] = (certs / "server.crt").string();
    settings["tlsKeyFile"] = (certs / "server.key").string();
    settings["serverKeyFile"] = (certs / "envelope.key").string();
    settings["serverKey"] = "";
    settings["dataDir"] = (folder / "server").string();
    settings["database"] = "";  // the SQLite file in dataDir, read below
    settings["accessLog"] = (folder / "access.log").string();
    settings["threads"] = 4;
    settings["strength"]["max"] = MaxStrength;
    settings["strength"]["perGame"] = 1;
    settings["strength"]["recoverMilliseconds"] = 24LL * 3600 * 1000;
    settings["levelRewards"] = nlohmann::json::array();
    for (const auto& [level, reward] : Rewards)
        settings["levelRewards"].push_back({{"first", level},
                                            {"every", 0},
                                            {"type", reward.type},
                                            {"amount", reward.amount},
                                            {"multiple", 1}});
    std::ofstream(folder / "server.json") << settings.dump(2);

    // This run's settings file says it all; no override from the environment.
    for (const char* name :
         {"PAIRHEAP_SERVER_HOST", "PAIRHEAP_SERVER_PORT", "PAIRHEAP_SERVER_TLS_CERT",
          "PAIRHEAP_SERVER_TLS_KEY", "PAIRHEAP_SERVER_DATA_DIR", "PAIRHEAP_SERVER_DATABASE",
          "PAIRHEAP_SERVER_KEY", "PAIRHEAP_SERVER_KEY_FILE", "PAIRHEAP_SERVER_ACCESS_LOG"})
        ::unsetenv(name);
    const fs::path serverLog = folder / "server.log";
    const pid_t serverPid =
        Spawn({server, "--settings", (folder / "server.json").string()}, serverLog);
    int port = 0;
    for (int i = 0; i < 400 && port == 0; ++i) {
        port = ph::test::ServingPort(ReadFile(serverLog));
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (port == 0) {
        std::fprintf(stderr, "server_run_check: the server did not start:\n%s",
                     ReadFile(serverLog).c_str());
        ::kill(serverPid, SIGKILL);
        Wait(serverPid);
        return 1;
    }

    // The game: its own user folder, both servers at the local one.
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    ::setenv("PAIRHEAP_USER_DIR", (folder / "user").c_str(), 1);
    ::setenv("PAIRHEAP_GAME_SERVER_URL", base.c_str(), 1);
    ::setenv("PAIRHEAP_TIME_SERVER_URL", base.c_str(), 1);
    ::setenv("PAIRHEAP_CA_FILE", (certs / "ca.crt").c_str(), 1);
    ::setenv("PAIRHEAP_SERVER_KEY", key.c_str(), 1);
    ::unsetenv("XDG_STATE_HOME");

    const fs::path db = folder / "server" / "pairheap-server.db";
    std::string userId;
    int passedSoFar = 0, gamesSoFar = 0;
    for (int run = 1; run <= 2; ++run) {
        const nlohmann::json report = Play(game, folder, run);
        const std::string r = "run " + std::to_string(run) + ": ";
        const int passed = Get(report, "levelsPassed", -1);
        const int failedGames = Get(report, "levelsFailed", -1);
        Check(passed >= 1 && failedGames >= 0 && passed + failedGames == 3,
              r + "three games, at least one passed: " + report.dump());
        passedSoFar += std::max(passed, 0);
        gamesSoFar += std::max(passed, 0) + std::max(failedGames, 0);
        const Expected want = After(passedSoFar, gamesSoFar);

        // The game's side, as the report gives it.
        const nlohmann::json account =
            report.is_object() && report.contains("account") ? report["account"] : nlohmann::json();
        Check(account.is_object(), r + "the report names no signed-in account: " + report.dump());
        Check(Get(report, "savedLevel", 0) == 1 + passedSoFar,
              r + "the save is at level " + std::to_string(Get(report, "savedLevel", 0)));
        if (account.is_object()) {
            if (run == 1) userId = Get<std::string>(account, "userId", "");
            Check(!userId.empty(), r + "no account id was stored");
            Check(Get<std::string>(account, "userId", "") == userId,
                  r + "the account id changed: " + account.dump());
            Check(Get(account, "mode", -1) == 0, r + "not in cash mode: " + account.dump());
            Check(Get(account, "serverLevel", 0) == 1 + passedSoFar,
                  r + "the game counts the server at level " + account.dump());
            Check(Get(account, "usd", -1) == want.usd, r + "the game's cash: " + account.dump());
            Check(Get(account, "strength", -1) == want.strength,
                  r + "the game's strength: " + account.dump());
            Check(Get(account, "coins", -1) == StartingCoins + want.coins,
                  r + "the game's reward coins: " + account.dump());
        }

        // The server's side.
        const ServerAccount s = ReadServer(db);
        Check(s.accounts == 1, r + std::to_string(s.accounts) +
                                   " accounts: the second launch must sign in, not register");
        Check(std::to_string(s.id) == userId,
              r + "the server's account " + std::to_string(s.id) + " is not the game's " + userId);
        Check(s.level == 1 + passedSoFar, r + "server level " + std::to_string(s.level));
        Check(s.usd == want.usd, r + "server cash " + std::to_string(s.usd));
        Check(s.coins == want.coins, r + "server coins " + std::to_string(s.coins));
        Check(s.strength == want.strength, r + "server strength " + std::to_string(s.strength));
        Check(s.loginDays >= 1, r + "no login day counted");
        const std::pair<const char*, long long> balances[] = {
            {"usd", s.usd}, {"coins", s.coins}, {"strength", s.strength}};
        for (const auto& [currency, balance] : balances) {
            const auto it = s.ledgerSum.find(currency);
            Check((it == s.ledgerSum.end() ? 0 : it->second) == balance,
                  r + "the " + currency + " balance differs from its ledger");
        }
        const auto games = s.byReason.find("game");
        Check(games != s.byReason.end() &&
                  games->second == std::vector<long long>(static_cast<std::size_t>(gamesSoFar), -1),
              r + "one strength line of -1 per game");
        for (int level = 1; level <= passedSoFar; ++level) {
            const auto line = s.byReason.find("level " + std::to_string(level));
            const auto reward = Rewards.find(level);
            Check(line != s.byReason.end() && reward != Rewards.end() &&
                      line->second == std::vector<long long>{reward->second.amount},
                  r + "level " + std::to_string(level) + " is credited once, with its reward");
        }
        Check(s.byReason.find("level " + std::to_string(passedSoFar + 1)) == s.byReason.end(),
              r + "a level not passed was credited");
    }

    ::kill(serverPid, SIGTERM);
    Check(Wait(serverPid) == 0, "the server did not stop cleanly on SIGTERM");
    if (failures == 0) {
        std::printf(
            "server_run_check: %d levels passed in %d games over two launches, "
            "server and game agree\n",
            passedSoFar, gamesSoFar);
        fs::remove_all(folder);
        return 0;
    }
    std::printf("--- server log\n%s", ReadFile(serverLog).c_str());
    std::fprintf(stderr, "server_run_check: %d checks failed; the run's files are in %s\n",
                 failures, folder.c_str());
    return 1;
}
