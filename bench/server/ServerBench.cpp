// The game server's throughput and the cost of the body envelope.
//
//   BM_SignInAgainstTime   one server, the same client threads: /ctime
//                          requests per second, then sign-in requests per
//                          second (envelopes sealed beforehand, so the
//                          server's work is measured); "ratio" is sign-in
//                          over time. Target: at least 0.5.
//   BM_SignInAgainstTimePostgres
//                          the same on the PostgreSQL store, on a private
//                          cluster started for the run (skipped when the
//                          PostgreSQL server is not installed)
//   BM_SealBodyOurs / BM_SealBodyBare
//                          sealing one sign-in body as the game does
//                          (HttpUtils::Encrypt: fresh nonce, AES-256-GCM,
//                          Base64) against a bare OpenSSL loop doing the same
//   BM_OpenBodyOurs / BM_OpenBodyBare
//                          the server's side: Base64 and open, against bare OpenSSL
//   BM_StoreNoteNonce/{Sqlite,Postgres} / BM_StoreFindToken/{Sqlite,Postgres}
//                          one store call from one thread: noting a fresh
//                          envelope nonce (what every enciphered request now
//                          adds), against the token lookup that every signed
//                          request already makes

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/crypto.h"
#include "game/net/HttpUtils.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "tests/engine/net/TestPki.h"
#include "tests/server/PgCluster.h"

namespace {

constexpr const char* KeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr int ClientThreads = 8;
constexpr double PhaseSeconds = 2.0;

ph::Bytes Key() {
    return HttpUtils::HexStrTobyte(KeyHex);
}

std::string SignInBody(const std::string& secret, std::int64_t ts) {
    nlohmann::ordered_json j;
    j["Token"] = secret;
    j["Ts"] = ts;
    return j.dump();
}

std::int64_t NowMs() {
    return ph::server::GameServer::WallClockMs();
}

// Sends `bodies[i]` (or an empty body) to `path` from every thread for the
// phase's time; returns requests per second answered with 200.
double Rate(int port, const std::string& caFile, const std::string& path,
            const std::vector<std::vector<std::string>>* bodies) {
    std::atomic<long> answered{0}, failed{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(PhaseSeconds);
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < ClientThreads; ++t)
        threads.emplace_back([&, t] {
            httplib::SSLClient client("127.0.0.1", port);
            client.set_ca_cert_path(caFile.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::size_t i = 0;
            while (std::chrono::steady_clock::now() < end) {
                const std::string empty;
                const std::string& body = bodies ? (*bodies)[t][i++ % (*bodies)[t].size()] : empty;
                auto res = client.Post(path.c_str(), body, "text/plain");
                (res && res->status == 200 ? answered : failed)++;
            }
        });
    for (auto& th : threads) th.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed > 0) return -1;
    return static_cast<double>(answered) / seconds;
}

void SignInAgainstTime(benchmark::State& state, bool postgres) {
    ph::test::TestPki pki;
    ph::test::TempFolder data("ph-bench-server");
    ph::server::ServerSettings s;
    s.port = 0;
    s.serverKey = KeyHex;
    s.accessLog = "";
    s.threads = ClientThreads + 4;
    s.perAddress = {1e12, 1e12};
    s.perAccount = {1e12, 1e12};
    s.tlsCertFile = pki.CertFile().string();
    s.tlsKeyFile = pki.KeyFile().string();
    s.dataDir = data.Path().string();
    if (postgres) {
        std::string why;
        if (!ph::server::test::PgCluster::Available(why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        try {
            s.database = ph::server::test::PgCluster::Shared().NewDatabase();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    auto store = ph::server::OpenStore(s);
    if (!store) {
        state.SkipWithError(store.Error().c_str());
        return;
    }
    auto server = ph::server::GameServer::Create(s, std::move(store).Value());
    if (!server || !(*server)->Start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const int port = (*server)->Port();
    const std::string ca = pki.CaFile().string();

    // One account, signed in over and over, each time with a fresh envelope.
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(ca.c_str());
    client.enable_server_certificate_verification(true);
    const std::string registration = ph::Base64Encode(
        ph::AesGcmSealEnvelope(
            Key(), ph::AsBytes(R"({"N1":1,"Ts":)" + std::to_string(NowMs()) + R"(,"Cc":"US"})"))
            .Value());
    auto reg = client.Post("/tova/register", registration, "text/plain");
    if (!reg || reg->status != 200) {
        state.SkipWithError("registration failed");
        return;
    }
    const std::string token = nlohmann::json::parse(reg->body)["Token"];
    const std::string secret = token.substr(token.find('.') + 1);
    std::vector<std::vector<std::string>> bodies(ClientThreads);
    for (auto& list : bodies)
        for (int i = 0; i < 40000; ++i)
            list.push_back(ph::Base64Encode(
                ph::AesGcmSealEnvelope(Key(), ph::AsBytes(SignInBody(secret, NowMs()))).Value()));

    double timeRate = 0, signInRate = 0;
    for (auto _ : state) {
        timeRate = Rate(port, ca, "/ctime", nullptr);
        signInRate = Rate(port, ca, "/tova/login", &bodies);
    }
    if (timeRate <= 0 || signInRate <= 0) {
        state.SkipWithError("some requests failed");
        return;
    }
    state.counters["ctime_per_s"] = timeRate;
    state.counters["signin_per_s"] = signInRate;
    state.counters["ratio"] = signInRate / timeRate;
}
void BM_SignInAgainstTime(benchmark::State& state) {
    SignInAgainstTime(state, false);
}
BENCHMARK(BM_SignInAgainstTime)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SignInAgainstTimePostgres(benchmark::State& state) {
    SignInAgainstTime(state, true);
}
BENCHMARK(BM_SignInAgainstTimePostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A store of either kind on a fresh database, or none (the run is skipped).
std::unique_ptr<ph::server::Store> BenchStore(benchmark::State& state, bool postgres,
                                              const ph::test::TempFolder& data) {
    ph::server::ServerSettings s;
    s.dataDir = data.Path().string();
    s.threads = 4;
    if (postgres) {
        std::string why;
        if (!ph::server::test::PgCluster::Available(why)) {
            state.SkipWithError(why.c_str());
            return nullptr;
        }
        try {
            s.database = ph::server::test::PgCluster::Shared().NewDatabase();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return nullptr;
        }
    }
    auto store = ph::server::OpenStore(s);
    if (!store) {
        state.SkipWithError(store.Error().c_str());
        return nullptr;
    }
    return std::move(store).Value();
}

void BM_StoreNoteNonce(benchmark::State& state) {
    ph::test::TempFolder data("ph-bench-store");
    auto store = BenchStore(state, state.range(0) == 1, data);
    if (!store) return;
    std::int64_t ts = NowMs();
    std::int64_t n = 0;
    for (auto _ : state) {
        ++ts;
        auto fresh = store->NoteNonce("nonce-" + std::to_string(++n), ts, ts - 360000);
        if (!fresh || !*fresh) {
            state.SkipWithError("a fresh nonce was not taken");
            return;
        }
    }
}
BENCHMARK(BM_StoreNoteNonce)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StoreFindToken(benchmark::State& state) {
    ph::test::TempFolder data("ph-bench-store");
    auto store = BenchStore(state, state.range(0) == 1, data);
    if (!store) return;
    ph::server::Account a;
    a.tokenHash = "bench-token-hash";
    ph::server::Change start;
    if (!store->CreateAccount(a, start)) {
        state.SkipWithError("the account was not made");
        return;
    }
    for (auto _ : state) {
        auto found = store->FindByTokenHash("bench-token-hash");
        if (!found || !*found) {
            state.SkipWithError("the account was not found");
            return;
        }
    }
}
BENCHMARK(BM_StoreFindToken)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const std::string& SampleBody() {
    static const std::string body = SignInBody(
        "3f9a0c1b2d4e6f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7a8", 1766476800123);
    return body;
}

void BM_SealBodyOurs(benchmark::State& state) {
    HttpUtils::SetKey(KeyHex);
    for (auto _ : state) {
        std::string envelope = HttpUtils::Encrypt(SampleBody());
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SampleBody().size()));
}
BENCHMARK(BM_SealBodyOurs);

// The same work written straight against OpenSSL: key schedule kept, a fresh
// random nonce per message, cipher text and tag, Base64.
void BM_SealBodyBare(benchmark::State& state) {
    const ph::Bytes key = Key();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), nullptr);
    const std::string& body = SampleBody();
    std::vector<unsigned char> envelope(12 + body.size() + 16);
    std::string text(4 * ((envelope.size() + 2) / 3) + 1, '\0');
    for (auto _ : state) {
        RAND_bytes(envelope.data(), 12);
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, envelope.data());
        int n = 0;
        EVP_EncryptUpdate(ctx, envelope.data() + 12, &n,
                          reinterpret_cast<const unsigned char*>(body.data()),
                          static_cast<int>(body.size()));
        int tail = 0;
        EVP_EncryptFinal_ex(ctx, envelope.data() + 12 + n, &tail);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, envelope.data() + 12 + body.size());
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), envelope.data(),
                        static_cast<int>(envelope.size()));
        benchmark::DoNotOptimize(text.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_SealBodyBare);

void BM_OpenBodyOurs(benchmark::State& state) {
    const ph::Bytes key = Key();
    const std::string envelope =
        ph::Base64Encode(ph::AesGcmSealEnvelope(key, ph::AsBytes(SampleBody())).Value());
    for (auto _ : state) {
        auto bytes = ph::Base64Decode(envelope);
        auto plain = ph::AesGcmOpenEnvelope(key, *bytes);
        benchmark::DoNotOptimize(plain);
    }
}
BENCHMARK(BM_OpenBodyOurs);

void BM_OpenBodyBare(benchmark::State& state) {
    const ph::Bytes key = Key();
    const std::string envelope =
        ph::Base64Encode(ph::AesGcmSealEnvelope(key, ph::AsBytes(SampleBody())).Value());
    std::vector<unsigned char> bytes(envelope.size());
    std::vector<unsigned char> plain(envelope.size());
    for (auto _ : state) {
        const int size =
            EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(envelope.data()),
                            static_cast<int>(envelope.size()));
        const int padding = envelope.ends_with("==") ? 2 : envelope.ends_with("=") ? 1 : 0;
        const int length = size - padding;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), bytes.data());
        int n = 0;
        EVP_DecryptUpdate(ctx, plain.data(), &n, bytes.data() + 12, length - 28);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, bytes.data() + length - 16);
        int tail = 0;
        const int ok = EVP_DecryptFinal_ex(ctx, plain.data() + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_OpenBodyBare);

}  // namespace

BENCHMARK_MAIN();
