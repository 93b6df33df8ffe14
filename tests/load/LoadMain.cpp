// pairheap-load: a bounded load test of the game server on loopback. It
// starts the real server (HTTPS with a throw-away CA, SQLite in a fresh
// folder), then many clients, each on its own thread and connection, play
// the way the game does for a set time: register, sign in, take a game's
// strength, report passed levels and withdraw whenever the balance allows,
// every request a sealed envelope under the server key. Now and then a client
// sends a bad request (a tampered envelope, an unknown token, a replayed
// envelope), which the server must refuse.
//
// At the end it prints requests per second of each kind, latencies and
// errors, and checks every account: each balance equals the sum of its
// ledger lines, the server's balance and withdrawals equal what the client
// was told, and nothing was refused that should have passed. It exits 0 only
// when there were no errors and every account agrees.
//
//   pairheap-load [--seconds N] [--clients N]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoTypes.h"
#include "server/Economy.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "server/Tokens.h"
#include "tests/engine/net/TestPki.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;
namespace srv = ph::server;

// A key for this run only; a real server's key comes from its settings.
constexpr const char* LoadKey = "8e1f00aa5c3d2b7190e4f6a8c2d4b6e8f0a2c4e6b8d0f2a4c6e8b0d2f4a6c8e0";
constexpr std::int32_t CashPerLevel = 700;

ph::Bytes KeyBytes() {
    ph::Bytes key;
    const std::string hex = LoadKey;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        key.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return key;
}

std::string Seal(const ph::Bytes& key, const std::string& json) {
    auto sealed = ph::AesGcmSealEnvelope(key, ph::AsBytes(json));
    if (!sealed) {
        std::fprintf(stderr, "pairheap-load: cannot seal: %s\n", sealed.Error().c_str());
        std::exit(2);
    }
    return ph::Base64Encode(*sealed);
}

std::int64_t NowMs() {
    return srv::GameServer::WallClockMs();
}

enum Kind { Register, Login, Cost, Pass, Withdraw, Bad, KindCount };
constexpr const char* KindNames[KindCount] = {"register", "login",    "gonext",
                                              "reward",   "withdraw", "bad request"};
constexpr const char* Paths[KindCount] = {"/tova/register", "/tova/login",    "/tova/gonext",
                                          "/tova/reward",   "/tova/goods/20", ""};

// What one client counted, merged at the end.
struct Tally {
    std::uint64_t requests[KindCount] = {};
    std::uint64_t errors[KindCount] = {};
    std::uint64_t refused = 0;  // bad requests refused as they should be
    std::vector<double> latencyMs[KindCount];
    std::vector<std::string> firstErrors;

    void Error(Kind kind, const std::string& what) {
        ++errors[kind];
        if (firstErrors.size() < 8)
            firstErrors.push_back(std::string(KindNames[kind]) + ": " + what);
    }
};

// One player: its connection, its secret and what the server told it.
class Player {
public:
    Player(int port, const std::string& caFile, const ph::Bytes& key, unsigned seed)
        : http_("127.0.0.1", port), key_(key), seed_(seed) {
        http_.set_ca_cert_path(caFile.c_str());
        http_.enable_server_certificate_verification(true);
        http_.set_read_timeout(30, 0);
        http_.set_tcp_nodelay(true);
        http_.set_keep_alive(true);
    }

    void Play(SteadyClock::time_point until, Tally& t) {
        if (!SignUp(t)) return;
        std::uint64_t step = 0;
        while (SteadyClock::now() < until) {
            ++step;
            if (step % 23 == 0) {
                BadRequest(t, step);
            } else if (step % 17 == 0) {
                SignIn(t);
            } else if (usd_ >= srv::WithdrawalCents) {
                TakeCash(t);
            } else if (step % 2 == 0) {
                StartGame(t);
            } else {
                PassLevel(t);
            }
        }
    }

    std::string secret;
    std::int64_t id = 0;
    // What the answers said; checked against the store at the end.
    std::int64_t usd_ = 0;
    std::int32_t level_ = 1;
    std::int32_t gcount_ = 0;
    std::int64_t strength_ = 0;
    std::int64_t starts_ = 0;  // each game start is named, as the game names them
    std::int32_t withdrawals_ = 0;
    std::int32_t passes_ = 0;

private:
    struct Reply {
        int status = 0;
        Json body;
    };

    Reply Post(Kind kind, const std::string& path, const std::string& body, Tally& t) {
        const auto start = SteadyClock::now();
        auto res = http_.Post(path.c_str(), body, "text/plain");
        const double ms =
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        ++t.requests[kind];
        t.latencyMs[kind].push_back(ms);
        Reply r;
        if (!res) {
            r.status = -static_cast<int>(res.error());
            return r;
        }
        r.status = res->status;
        r.body = Json::parse(res->body, nullptr, false);
        return r;
    }

    Ordered Signed() const {
        Ordered j;
        j["Token"] = secret;
        j["Ts"] = NowMs();
        return j;
    }

    // A good request: anything but 200 with a JSON object is an error.
    std::optional<Json> Good(Kind kind, const Ordered& fields, Tally& t) {
        Reply r = Post(kind, Paths[kind], Seal(key_, fields.dump()), t);
        if (r.status != 200 || !r.body.is_object()) {
            t.Error(kind, "status " + std::to_string(r.status) +
                              (r.body.is_object() && r.body.contains("Error")
                                   ? " " + r.body["Error"].dump()
                                   : std::string()));
            return std::nullopt;
        }
        return r.body;
    }

    template <typename T>
    static bool Read(const Json& body, const char* name, T& into) {
        auto it = body.find(name);
        if (it == body.end() || !it->is_number_integer()) return false;
        into = it->get<T>();
        return true;
    }

    void Account(const Json& body, Kind kind, Tally& t) {
        if (!Read(body, "Usd", usd_) || !Read(body, "Level", level_) ||
            !Read(body, "GCount", gcount_) || !Read(body, "Strength", strength_))
            t.Error(kind, "the account answer lacks a member");
    }

    bool SignUp(Tally& t) {
        Ordered j;
        j["N1"] = 1;
        j["Ts"] = NowMs();
        j["Cc"] = "DE";
        auto body = Good(Register, j, t);
        if (!body) return false;
        const std::string token = body->value("Token", "");
        const auto dot = token.find('.');
        if (dot == std::string::npos) {
            t.Error(Register, "the token has no '.'");
            return false;
        }
        id = std::stoll(token.substr(0, dot));
        secret = token.substr(dot + 1);
        Account(*body, Register, t);
        return true;
    }

    void SignIn(Tally& t) {
        if (auto body = Good(Login, Signed(), t)) Account(*body, Login, t);
    }

    void StartGame(Tally& t) {
        Ordered j = Signed();
        j["RewardId"] = level_;
        j["StartId"] = "load-" + std::to_string(id) + "-" + std::to_string(++starts_);
        if (auto body = Good(Cost, j, t)) {
            if (!Read(*body, "Strength", strength_)) t.Error(Cost, "no Strength");
        }
    }

    void PassLevel(Tally& t) {
        Ordered j = Signed();
        j["RewardId"] = level_;
        j["Mutiple"] = 1;
        if (auto body = Good(Pass, j, t)) {
            const Json& rwd = (*body)["Rwd"];
            std::int32_t next = 0;
            if (!rwd.is_object() || !Read(rwd, "Id", next) || next != level_ + 1) {
                t.Error(Pass, "the next reward is not the next level's");
                return;
            }
            usd_ += CashPerLevel;
            ++passes_;
            level_ = next;
        }
    }

    void TakeCash(Tally& t) {
        Ordered j = Signed();
        j["GCount"] = gcount_;
        j["Account"] = "load-" + std::to_string(id);
        j["AccountName"] = "";
        j["Email"] = "load@example.com";
        j["AccountCom"] = "";
        if (auto body = Good(Withdraw, j, t)) {
            std::int64_t usd = 0;
            std::int32_t gcount = 0;
            if (!Read(*body, "Usd", usd) || !Read(*body, "GCount", gcount) ||
                usd != usd_ - srv::WithdrawalCents || gcount != gcount_ + 1) {
                t.Error(Withdraw, "the balance after the withdrawal is not the one expected");
                return;
            }
            usd_ = usd;
            gcount_ = gcount;
            ++withdrawals_;
        }
    }

    // One of three bad requests; each must be refused with its 4xx.
    void BadRequest(Tally& t, std::uint64_t step) {
        const unsigned which = static_cast<unsigned>((step / 23 + seed_) % 3);
        Ordered j = Signed();
        int expected = 0;
        std::string body;
        std::string path = Paths[Login];
        if (which == 0) {  // one altered byte: the tag does not match
            auto bytes = ph::Base64Decode(Seal(key_, j.dump()));
            (*bytes)[bytes->size() / 2] ^= 0x20;
            body = ph::Base64Encode(*bytes);
            expected = 400;
        } else if (which == 1) {  // a token no account has
            j["Token"] = std::string(64, 'f');
            body = Seal(key_, j.dump());
            expected = 401;
        } else {                // the same envelope twice: the second is a replay
            j["RewardId"] = 0;  // names no reward: the first is refused as well
            j["Mutiple"] = 1;
            path = Paths[Pass];
            body = Seal(key_, j.dump());
            if (Post(Bad, path, body, t).status != 409) t.Error(Bad, "a past reward was paid");
            expected = 403;
        }
        const Reply r = Post(Bad, path, body, t);
        if (r.status == expected)
            ++t.refused;
        else
            t.Error(Bad,
                    "expected " + std::to_string(expected) + ", got " + std::to_string(r.status));
    }

    httplib::SSLClient http_;
    const ph::Bytes& key_;
    unsigned seed_;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

int Usage() {
    std::fprintf(stderr, "usage: pairheap-load [--seconds N] [--clients N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int clients = 32;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        if (a == "--seconds")
            seconds = std::atof(argv[++i]);
        else if (a == "--clients")
            clients = std::atoi(argv[++i]);
        else
            return Usage();
    }
    if (seconds <= 0 || clients <= 0 || clients > 1000) return Usage();

    ph::test::TestPki pki;
    ph::test::TempFolder data("ph-load-server");
    srv::ServerSettings s;
    s.port = 0;
    s.serverKey = LoadKey;
    s.accessLog = "";
    s.dataDir = data.Path().string();
    s.tlsCertFile = pki.CertFile().string();
    s.tlsKeyFile = pki.KeyFile().string();
    // One worker per kept-alive connection, and a few spare.
    s.threads = clients + 8;
    s.strength.max = 1'000'000;  // strength never runs out in a run
    s.levelRewards = {{1, 1, 2, CashPerLevel, 1}};
    // Every client shares one address: the limits stay far above the run.
    s.perAddress = {1e9, 1e9};
    s.perAccount = {1e9, 1e9};
    auto store = srv::SqliteStore::Open(data.Path());
    if (!store) {
        std::fprintf(stderr, "pairheap-load: %s\n", store.Error().c_str());
        return 2;
    }
    auto server = srv::GameServer::Create(s, std::move(store).Value());
    if (!server) {
        std::fprintf(stderr, "pairheap-load: %s\n", server.Error().c_str());
        return 2;
    }
    if (auto started = (*server)->Start(); !started) {
        std::fprintf(stderr, "pairheap-load: %s\n", started.Error().c_str());
        return 2;
    }
    const int port = (*server)->Port();
    const ph::Bytes key = KeyBytes();

    std::vector<std::unique_ptr<Player>> players;
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i)
        players.push_back(
            std::make_unique<Player>(port, pki.CaFile().string(), key, static_cast<unsigned>(i)));
    const auto start = SteadyClock::now();
    const auto until = start + std::chrono::duration_cast<SteadyClock::duration>(
                                   std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            players[static_cast<std::size_t>(i)]->Play(until, tallies[static_cast<std::size_t>(i)]);
        });
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();

    Tally all;
    for (Tally& t : tallies) {
        for (int k = 0; k < KindCount; ++k) {
            all.requests[k] += t.requests[k];
            all.errors[k] += t.errors[k];
            all.latencyMs[k].insert(all.latencyMs[k].end(), t.latencyMs[k].begin(),
                                    t.latencyMs[k].end());
        }
        all.refused += t.refused;
        for (auto& e : t.firstErrors)
            if (all.firstErrors.size() < 8) all.firstErrors.push_back(e);
    }

    std::printf("pairheap-load: %d clients for %.1f s\n", clients, elapsed);
    std::printf("%-12s %10s %10s %8s %9s %9s\n", "kind", "requests", "per s", "errors", "p50 ms",
                "p99 ms");
    std::uint64_t total = 0;
    std::uint64_t errors = 0;
    for (int k = 0; k < KindCount; ++k) {
        total += all.requests[k];
        errors += all.errors[k];
        std::printf("%-12s %10llu %10.0f %8llu %9.2f %9.2f\n", KindNames[k],
                    static_cast<unsigned long long>(all.requests[k]),
                    static_cast<double>(all.requests[k]) / elapsed,
                    static_cast<unsigned long long>(all.errors[k]),
                    Percentile(all.latencyMs[k], 0.5), Percentile(all.latencyMs[k], 0.99));
    }
    std::printf("%-12s %10llu %10.0f %8llu\n", "all", static_cast<unsigned long long>(total),
                static_cast<double>(total) / elapsed, static_cast<unsigned long long>(errors));
    std::printf("bad requests refused as they should be: %llu\n",
                static_cast<unsigned long long>(all.refused));
    for (const auto& e : all.firstErrors) std::printf("  error: %s\n", e.c_str());

    // Every account against its ledger and against what its client was told.
    srv::Store& st = (*server)->GetStore();
    int accounts = 0;
    int disagreeing = 0;
    std::int64_t cash = 0;
    std::int64_t taken = 0;
    for (const auto& p : players) {
        if (p->secret.empty()) continue;
        ++accounts;
        auto found = st.FindByTokenHash(srv::HashSecret(p->secret));
        if (!found || !*found) {
            ++disagreeing;
            continue;
        }
        const srv::Account& a = **found;
        bool agrees = true;
        for (auto [currency, balance] :
             {std::pair{srv::Currency::Usd, a.usd}, std::pair{srv::Currency::Coins, a.coins},
              std::pair{srv::Currency::Strength, a.strength}}) {
            auto sum = st.LedgerSum(a.id, currency);
            agrees = agrees && sum && *sum == balance;
        }
        auto booked = st.Withdrawals(a.id);
        agrees = agrees && booked && static_cast<std::int32_t>(booked->size()) == p->withdrawals_;
        agrees = agrees && a.usd == p->usd_ && a.gcount == p->gcount_ && a.level == p->level_;
        agrees = agrees && a.usd == std::int64_t{p->passes_} * CashPerLevel -
                                        std::int64_t{p->withdrawals_} * srv::WithdrawalCents;
        if (!agrees) ++disagreeing;
        cash += a.usd;
        taken += std::int64_t{p->withdrawals_} * srv::WithdrawalCents;
    }
    std::printf("ledger: %d accounts, %d disagreeing; %lld cents held, %lld cents withdrawn\n",
                accounts, disagreeing, static_cast<long long>(cash), static_cast<long long>(taken));
    (*server)->Stop();
    const bool ok = errors == 0 && disagreeing == 0 && accounts == clients && total > 0;
    std::printf("pairheap-load: %s\n", ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}
